# The peer of the export benchmark: what the delimited-text export with the default fields does
# to a fixed-width delivery, in gawk: cut the 56 columns, trim the blanks, quote, join with ";".
# Run with LC_ALL=C (bytes, as the files are Windows-1252).
BEGIN {
    FIELDWIDTHS = "20 20 5 1 3 5 3 10 5 10 14 6 5 24 8 3 50 2 2 9 9 14 50 50 50 50 50 20 5 50 12 35 " \
                  "50 50 50 50 50 20 5 50 12 50 50 50 50 50 20 12 50 50 12 12 50 50 19 25 100"
    RS = "\r\n"
    ORS = "\r\n"
    n = split("UebgID Fehlercodes VelRndID ProdVar VersProd ProdID FrkArt FrkDat EinlAbrNr SerienNr " \
              "AuftrNr ZKZ HeftNr AboNr SdgNr Teiln KdInfoDMC SdgS AdrMerk AbrProdNrAdress " \
              "AbrProdRetoure AbrKontrakt Kd_Na1 Kd_Na2 Kd_Na3 Kd_Na4 Kd_Str Kd_HNr Kd_PLZ Kd_Ort " \
              "Kd_Postf Kd_Info E_Na1 E_Na2 E_Na3 E_Na4 E_Str E_HNr E_PLZ E_Ort E_Postf NSA_Na1 " \
              "NSA_Na2 NSA_Na3 NSA_Na4 NSA_Str NSA_HNr NSA_PLZ NSA_Ort NSA_Land NSA_Postf " \
              "NSA_PLZPostf NSA_OrtPostf NSA_LandPostf KdInfoDMC_Dezimal KdInfoDMC_Ascii", names, " ")
    header = ""
    for (i = 1; i <= n; i++) header = header (i > 1 ? ";" : "") "\"" names[i] "\""
    print header
}
{
    line = ""
    for (i = 1; i <= 56; i++) {
        v = $i
        gsub(/^ +| +$/, "", v)
        gsub(/"/, "\"\"", v)
        line = line (i > 1 ? ";" : "") "\"" v "\""
    }
    print line
}
