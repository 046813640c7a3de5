# Install rules: the two programs, and on Linux what makes them a desktop
# program (menu entry, icon, manual pages, licence, changelog).
# A program is installed only when this build has it, so a build without the
# window (RECT_BUILD_GUI=OFF) still installs rectcalc and its manual page.
include(GNUInstallDirs)

# One name for the Debian package, the icon, the desktop entry and the
# documentation folder.
set(RECT_PACKAGE_NAME rectifier-calculator)

foreach(program rectifier rectcalc)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # A stripping install (`cmake --install --strip`, CPack) also drops the
    # compiler's .comment and .note sections, as Debian's own tools do.
    if(CMAKE_STRIP AND NOT WIN32)
      install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
          execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                                  --remove-section=.note
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
        endif()")
    endif()
  endif()
endforeach()

if(NOT UNIX OR APPLE OR EMSCRIPTEN)
  return()
endif()

set(rect_pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(rect_pkg_out ${PROJECT_BINARY_DIR}/packaging)
set(rect_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${RECT_PACKAGE_NAME})

# The changelog's newest entry names the version the package will carry; a
# version bump without a changelog entry would ship a package that lies.
file(STRINGS ${rect_pkg_src}/changelog rect_changelog_head LIMIT_COUNT 1)
if(NOT rect_changelog_head MATCHES "^${RECT_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/changelog does not start with an entry for "
                  "${RECT_PACKAGE_NAME} ${PROJECT_VERSION}: add one before packaging.")
endif()

# Debian compresses manual pages and changelogs with gzip -9n: no file name or
# time stamp inside, so the same sources give the same package bytes.
find_program(RECT_GZIP gzip REQUIRED)
set(rect_gz_files)
function(rect_gzip src gz)
  get_filename_component(name ${src} NAME)
  set(staged ${rect_pkg_out}/gz/${name})
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${staged}
    COMMAND ${RECT_GZIP} -9nf ${staged}
    DEPENDS ${src}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(rect_gz_files ${rect_gz_files} ${gz} PARENT_SCOPE)
endfunction()

foreach(page rectcalc rectifier)
  configure_file(${rect_pkg_src}/${page}.1.in ${rect_pkg_out}/${page}.1 @ONLY)
  rect_gzip(${rect_pkg_out}/${page}.1 ${rect_pkg_out}/gz/${page}.1.gz)
endforeach()
rect_gzip(${rect_pkg_src}/changelog ${rect_pkg_out}/gz/changelog.gz)
add_custom_target(rect_install_files ALL DEPENDS ${rect_gz_files})

if(TARGET rectcalc)
  install(FILES ${rect_pkg_out}/gz/rectcalc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET rectifier)
  install(FILES ${rect_pkg_out}/gz/rectifier.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${rect_pkg_src}/${RECT_PACKAGE_NAME}.desktop
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  # The window icon "ICON0" is 48 x 48, so it goes to that size's folder of
  # the theme, under the name the desktop entry asks for.
  install(FILES ${PROJECT_SOURCE_DIR}/resources/ICON0.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/48x48/apps
          RENAME ${RECT_PACKAGE_NAME}.png)
endif()
install(FILES ${rect_pkg_src}/copyright ${rect_pkg_out}/gz/changelog.gz
        DESTINATION ${rect_doc_dir})
# What lintian is told to accept, with the reasons inside.
install(FILES ${rect_pkg_src}/${RECT_PACKAGE_NAME}.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${RECT_PACKAGE_NAME})
