# The Debian package: `cpack` in the build folder writes velorand-konverter_<version>_<arch>.deb
# with everything `cmake --install` installs below /usr; its dependencies come from the libraries
# the programs link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velorand-konverter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarvenia AG")
set(CPACK_PACKAGE_CONTACT "Tarvenia AG <velorand@tarvenia.de>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velorand-Lieferdateien auswerten und exportieren
 Der Velorand-Konverter liest die Lieferdateien des Velorand-Dienstes, berechnet ihre
 Statistik, filtert und sortiert die Datensätze und exportiert sie als Text, CSV,
 dBASE, Excel (XLS und XLSX) oder XML. velorand-konverter ist das Fensterprogramm,
 velorand-cli führt gespeicherte Konfigurationen unbeaufsichtigt aus.")
set(CPACK_STRIP_FILES ON)
include(CPack)
