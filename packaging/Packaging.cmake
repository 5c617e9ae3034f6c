# Installing the editor (cmake --install) and packaging it for Debian (cpack -G DEB): the program,
# its .desktop entry and its icon in the sizes desktops look for, drawn by tessarel-icon from the
# picture the window shows.
include(GNUInstallDirs)

add_executable(tessarel-icon ${TESSAREL_ROOT}/app/IconTool.cpp)
target_link_libraries(tessarel-icon PRIVATE tessarel_app)

set(TESSAREL_ICON_SIZES 48 64 128 256)
set(icons)
foreach(size ${TESSAREL_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tessarel.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND tessarel-icon ${icon} ${size}
    DEPENDS tessarel-icon
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(tessarel_icons ALL DEPENDS ${icons})

install(TARGETS tessarel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TESSAREL_ROOT}/packaging/tessarel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(TESSAREL_PACKAGE_CONTACT "Tessarel developers <developers@tessarel.invalid>" CACHE STRING
    "Maintainer of the Debian package: a name and an address")
set(CPACK_PACKAGE_NAME tessarel)
set(CPACK_PACKAGE_VENDOR Tessarel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-first 3D block-building design editor")
set(CPACK_PACKAGE_DESCRIPTION "Build a structure out of blocks of a few shapes on a ground grid: add, delete, select, move, turn and duplicate blocks, undo every change, and keep designs as small XML files.")
set(CPACK_PACKAGE_CONTACT ${TESSAREL_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries it links are found by dpkg-shlibdeps; the fonts it reads and Mesa's drivers are not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-roboto, fonts-material-design-icons-iconfont, libegl-mesa0, libgl1-mesa-dri")
# A shared screenshot opens in the desktop's image viewer through xdg-open, where there is one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
