# The peer of velorand-cli --stat: counts the records and the distinct address attributes and
# Velorand-IDs of one delivery file with gawk. Empty or non-numeric values count as 0, as in the
# program.
#   gawk -v fmt=txt -f stat_peer.awk FILE    fixed-width, with FIELDWIDTHS
#   gawk -v fmt=csv -f stat_peer.awk FILE    delimited, FS=";" (header line skipped)
#   gawk -v fmt=xml -f stat_peer.awk FILE    XML, one element per line
# Prints: records, distinct address attributes, distinct Velorand-IDs.
BEGIN {
    if (fmt == "txt") {
        FIELDWIDTHS = "40 5 149 2"   # VelRndID at column 41, AdrMerk at column 195
    } else if (fmt == "csv") {
        FS = ";"
    } else if (fmt == "xml") {
        FS = "[<>]"
    }
}
fmt == "txt" { records++; id[$2 + 0]++; adr[$4 + 0]++; next }
fmt == "csv" && FNR > 1 {
    records++
    v = $3; gsub(/"/, "", v); id[v + 0]++
    a = $19; gsub(/"/, "", a); adr[a + 0]++
    next
}
fmt == "xml" {
    if ($0 ~ /^<\/pos>/) { records++; id[vid + 0]++; adr[am + 0]++; vid = ""; am = "" }
    else if ($2 == "VelRndID") vid = $3
    else if ($2 == "AdrMerk") am = $3
}
END {
    n = 0; for (k in adr) n++
    m = 0; for (k in id) m++
    print records, n, m
}
