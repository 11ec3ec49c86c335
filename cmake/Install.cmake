# `cmake --install` lays the programs out as a desktop program (FHS under the prefix), and CPack makes
# the Debian package from that: `cd build/release && cpack -G DEB`.
include(GNUInstallDirs)

install(TARGETS karbel karbel-server karbel-tables RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game's data: compiled tables and localisation; the programs look for it in ../share/karbel beside
# their own folder.
install(DIRECTORY "${KARBEL_ASSET_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/karbel)

set(packaging "${PROJECT_SOURCE_DIR}/packaging")
install(FILES "${packaging}/org.karbel.Karbel.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${packaging}/org.karbel.Karbel.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES "${KARBEL_ICON_DIR}/${size}/karbel.png"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME org.karbel.Karbel.png)
endforeach()
# The server's unit goes where Debian keeps the units of packages, whatever the prefix.
install(FILES "${packaging}/karbel-server.service" "${packaging}/karbel-server@.service" DESTINATION lib/systemd/system)

# Documents: the README, the deploy guide, the copyright, and the changelog Debian wants compressed.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/karbel)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION ${doc_dir})
install(FILES "${PROJECT_SOURCE_DIR}/deploy/README.md" DESTINATION ${doc_dir} RENAME deploy.md)
install(FILES "${packaging}/copyright" DESTINATION ${doc_dir})
install(FILES "${PROJECT_SOURCE_DIR}/deploy/nginx.conf" DESTINATION ${CMAKE_INSTALL_DATADIR}/karbel/deploy)
set(changelog "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
  COMMAND sh -c "gzip -9nc '${packaging}/changelog' > '${changelog}'"
  DEPENDS "${packaging}/changelog" VERBATIM)
add_custom_target(karbel_changelog ALL DEPENDS "${changelog}")
install(FILES "${changelog}" DESTINATION ${doc_dir})
foreach(page karbel.6 karbel-server.8 karbel-tables.1)
  string(REGEX REPLACE ".*\\." "" section "${page}")
  set(gz "${CMAKE_BINARY_DIR}/packaging/${page}.gz")
  add_custom_command(OUTPUT "${gz}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
    COMMAND sh -c "gzip -9nc '${packaging}/man/${page}' > '${gz}'"
    DEPENDS "${packaging}/man/${page}" VERBATIM)
  add_custom_target(karbel_man_${page} ALL DEPENDS "${gz}")
  install(FILES "${gz}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# The Debian package. Its library dependencies are read off the binaries (dpkg-shlibdeps); the font is
# data, so it is named by hand.
set(CPACK_PACKAGE_NAME karbel)
set(CPACK_PACKAGE_VENDOR "The Karbel developers")
set(CPACK_PACKAGE_CONTACT "The Karbel developers <maintainers@karbel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korean arcade shooter with a base of hexagonal blocks")
set(CPACK_PACKAGE_DESCRIPTION "Your base, a cluster of hexagonal blocks that each carry a cannon,
flies towards the pointer and fires on its own at swarming enemies,
a boss every three minutes and the saved bases of other players.
Gold, gems and levels buy upgrades, option cannons that merge,
artefacts and skins; a planet earns gold, and a daily battle mode
ranks the players.

The package holds the game (karbel), its game server (karbel-server,
with a systemd unit) and the table tool (karbel-tables).")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs live in bin/ beside the server, not in games/: the section is the desktop one.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${packaging}/debian/postinst")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum, passwd")
include(CPack)

# The version the programs print and send to the server is the package's.
file(READ "${PROJECT_SOURCE_DIR}/src/shared/AppVersion.h" app_version_header)
if(NOT app_version_header MATCHES "kAppVersion = \"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "src/shared/AppVersion.h must give the project's version ${PROJECT_VERSION}")
endif()
