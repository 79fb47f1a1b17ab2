# `make install` / `cmake --install`: the program, its assets beside it in share/tundra
# (the program looks there first, ../share/tundra from its own folder), a menu entry and
# an icon. PREFIX and DESTDIR work as usual, and the installed tree can be moved.
include(GNUInstallDirs)

set(TUNDRA_ICON_PNG ${CMAKE_BINARY_DIR}/packaging/tundra.png)
add_custom_command(OUTPUT ${TUNDRA_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${RSVG_CONVERT} -w 256 -h 256 -o ${TUNDRA_ICON_PNG} ${CMAKE_SOURCE_DIR}/packaging/tundra.svg
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/tundra.svg)
add_custom_target(tundra_desktop ALL DEPENDS ${TUNDRA_ICON_PNG})

# The program looks for its assets at this path from its own folder.
file(RELATIVE_PATH TUNDRA_INSTALLED_ASSETS /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_DATADIR}/tundra)
target_compile_definitions(tundra PRIVATE TUNDRA_INSTALLED_ASSETS="${TUNDRA_INSTALLED_ASSETS}")
add_dependencies(tundra tundra_desktop)

install(TARGETS tundra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tundra)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tundra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tundra.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TUNDRA_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
