#!/usr/bin/perl
# Peer of bench_excel_export: the same cells written with Spreadsheet::WriteExcel (Excel 97).
#
#   excel_peer.pl OUT.xls [RECORDS] [COLUMNS]      (defaults 65535 and 56)
#
# Column c has the kind c % 8: 0 unique text, 1 repeated text, 2 digits as text, 3 integer,
# 4 float, 5 currency, 6 date text, 7 logical; header "FeldNN" in bold, Courier New 10
# everywhere, the number format of each kind, column width about 2950/256 characters.
# WriteExcel has no logical cells: logical values are written as the numbers 1 and 0.
use strict;
use warnings;
use utf8;
use Spreadsheet::WriteExcel;

my ($path, $records, $columns) = @ARGV;
$records //= 65535;
$columns //= 56;

my @words = ('Köln', 'München', 'Düsseldorf', 'Straße', 'Größe', 'Äpfel', 'Öl', 'Übersee',
             'Preis in €', 'Berlin');
my @number_formats = ('General', 'General', 'General', '#,##0', '#,##0.00;-#,##0.00',
                      '#,##0.00 €;-#,##0.00 €', 'DD.MM.YY', 'General');

my $book = Spreadsheet::WriteExcel->new($path) or die "cannot create $path: $!";
my $sheet = $book->add_worksheet('Mappe1');
my $header = $book->add_format(font => 'Courier New', size => 10, bold => 1);
my @styles = map {
    $book->add_format(font => 'Courier New', size => 10, num_format => $number_formats[$_],
                      ($_ >= 3 && $_ <= 6) ? (align => 'right') : ())
} 0 .. 7;

$sheet->set_column(0, $columns - 1, 2950 / 256 - 0.72);
$sheet->write_string(0, $_, sprintf('Feld%02d', $_), $header) for 0 .. $columns - 1;
for my $r (1 .. $records) {
    for my $c (0 .. $columns - 1) {
        my $kind = $c % 8;
        my $style = $styles[$kind];
        if ($kind == 0) { $sheet->write_string($r, $c, "Kunde $r Spalte $c", $style) }
        elsif ($kind == 1) { $sheet->write_string($r, $c, $words[($r + $c) % 10], $style) }
        elsif ($kind == 2) { $sheet->write_string($r, $c, sprintf('%05d', ($r * 31 + $c) % 100000), $style) }
        elsif ($kind == 3) { $sheet->write_number($r, $c, ($r * 7 + $c) % 1000000, $style) }
        elsif ($kind == 4) { $sheet->write_number($r, $c, (($r * 13 + $c) % 100000) / 100, $style) }
        elsif ($kind == 5) { $sheet->write_number($r, $c, (($r * 17 + $c) % 10000000) / 100, $style) }
        elsif ($kind == 6) {
            $sheet->write_string($r, $c, sprintf('%02d.%02d.26', $r % 28 + 1, $c % 12 + 1), $style);
        }
        else { $sheet->write_number($r, $c, ($r + $c) % 2, $style) }
    }
}
$book->close() or die "cannot write $path: $!";
