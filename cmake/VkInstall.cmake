# What `cmake --install` puts where (FHS and XDG paths below the prefix, /usr for the package):
#   bin/                                       velorand-cli, velorand-konverter
#   share/velorand-konverter/help/             help pages and their style sheet
#   share/man/man1/                            velorand-cli.1.gz, velorand-konverter.1.gz
#   share/bash-completion/completions/         velorand-cli
#   share/applications/, share/metainfo/, share/mime/packages/, share/icons/hicolor/scalable/apps/
#                                              menu entry, AppStream data, MIME type of the .cfg files, icon
include(GNUInstallDirs)
set(vk_resources ${PROJECT_SOURCE_DIR}/resources)
set(VK_APPSTREAM_ID de.tarvenia.velorandkonverter)

install(TARGETS velorand-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${vk_resources}/completion/velorand-cli.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME velorand-cli)

# Man pages are installed compressed, as Debian expects; gzip -n keeps the files reproducible.
set(vk_man_pages velorand-cli)
if(VK_GUI)
  list(APPEND vk_man_pages velorand-konverter)
endif()
set(vk_man_outputs "")
foreach(page IN LISTS vk_man_pages)
  set(out ${CMAKE_BINARY_DIR}/share/man/man1/${page}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/man/man1
    COMMAND gzip -9nc ${vk_resources}/man/${page}.1 > ${out}
    DEPENDS ${vk_resources}/man/${page}.1)
  list(APPEND vk_man_outputs ${out})
endforeach()
add_custom_target(vk_man_pages ALL DEPENDS ${vk_man_outputs})
install(FILES ${vk_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(VK_GUI)
  install(TARGETS velorand-konverter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VK_HELP_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/velorand-konverter/help)
  install(FILES ${vk_resources}/velorand-konverter.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${vk_resources}/velorand-konverter.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${vk_resources}/velorand-konverter-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME velorand-konverter.xml)
  configure_file(${vk_resources}/${VK_APPSTREAM_ID}.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/share/metainfo/${VK_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/share/metainfo/${VK_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
