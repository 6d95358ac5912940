# bash completion for velorand-cli                                  -*- shell-script -*-

_velorand_cli() {
    local cur prev words cword split
    _init_completion -s || return

    local formats='1 2 3 4 5 6 9 10'
    case $prev in
        --format)
            COMPREPLY=($(compgen -W "$formats" -- "$cur"))
            return
            ;;
        --out | --save-cfg)
            _filedir
            return
            ;;
        --cfg)
            _filedir cfg
            return
            ;;
        --options | --redirect)
            return
            ;;
    esac
    $split && return

    case $cur in
        /CFG=* | /cfg=*)
            # Only the part after "=" is replaced on the command line.
            cur=${cur#*=}
            _filedir cfg
            ;;
        -*)
            COMPREPLY=($(compgen -W '--stat --json --news --updates --redirect= --cfg= --execute
                --filter --format= --options= --description --no-overwrite --out= --save-cfg=
                --save-cfg --list-formats --help --version --' -- "$cur"))
            [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
            ;;
        /*)
            COMPREPLY=($(compgen -W '/CFG= /EXECUTE' -- "$cur"))
            [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
            # A path from the root is a source file as well.
            _filedir '@(txt|TXT|csv|CSV|xml|XML|zip|ZIP)'
            ;;
        *)
            _filedir '@(txt|TXT|csv|CSV|xml|XML|zip|ZIP)'
            ;;
    esac
} &&
    complete -F _velorand_cli velorand-cli
