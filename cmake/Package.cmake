# Packages. On Linux `cpack -G DEB` in the build folder makes a Debian package
# of everything cmake/Install.cmake installs; the target package-windows zips
# the two programs of a Windows build (build-win/bin) when there is one, and
# package-web copies the page of a web build (build-web/rectifier.html).
# Include after cmake/Install.cmake.
if(NOT DEFINED RECT_PACKAGE_NAME)
  message(FATAL_ERROR "cmake/Package.cmake needs cmake/Install.cmake included first")
endif()

set(RECT_MAINTAINER "Rectifier Calculator Maintainers <maintainers@rectcalc.example.org>")

# --- Windows zip ---------------------------------------------------------------
set(RECT_WINDOWS_BIN ${PROJECT_SOURCE_DIR}/build-win/bin
    CACHE PATH "Folder with rectifier.exe and rectcalc.exe of a Windows build")
add_custom_target(package-windows
  COMMAND ${CMAKE_COMMAND} -DBIN_DIR=${RECT_WINDOWS_BIN} -DOUT_DIR=${PROJECT_BINARY_DIR}
          -DPACKAGE_NAME=${RECT_PACKAGE_NAME} -DPROJECT_VERSION=${PROJECT_VERSION}
          -DREADME=${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in
          -P ${PROJECT_SOURCE_DIR}/packaging/WindowsZip.cmake
  COMMENT "Zipping the Windows programs from ${RECT_WINDOWS_BIN}"
  VERBATIM)

# --- web page ------------------------------------------------------------------
# The page is one file: package-web copies it into
# <name>-<version>-web/rectifier.html beside the other packages. In the web
# build it takes the page just built; elsewhere the one of RECT_WEB_HTML, when
# there is one.
if(TARGET rectifier AND EMSCRIPTEN)
  # The page is made beside the linked script.
  set(rect_web_html $<TARGET_FILE_DIR:rectifier>/rectifier.html)
  set(rect_web_depends rectifier)
else()
  set(RECT_WEB_HTML ${PROJECT_SOURCE_DIR}/build-web/rectifier.html
      CACHE FILEPATH "rectifier.html of a web build")
  set(rect_web_html ${RECT_WEB_HTML})
  set(rect_web_depends)
endif()
add_custom_target(package-web
  COMMAND ${CMAKE_COMMAND} -DHTML=${rect_web_html}
          -DOUT_DIR=${PROJECT_BINARY_DIR}/${RECT_PACKAGE_NAME}-${PROJECT_VERSION}-web
          -P ${PROJECT_SOURCE_DIR}/packaging/WebCopy.cmake
  COMMENT "Copying the web page into ${RECT_PACKAGE_NAME}-${PROJECT_VERSION}-web"
  VERBATIM)
if(rect_web_depends)
  add_dependencies(package-web ${rect_web_depends})
endif()

if(WIN32 OR APPLE OR NOT UNIX OR EMSCRIPTEN)
  return()
endif()

# --- Debian package ------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${RECT_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Rectifier Calculator Maintainers")
set(CPACK_PACKAGE_CONTACT "${RECT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for a single-phase bridge rectifier")
# CPack puts the summary above this text and indents it as Debian wants; an
# empty line becomes a paragraph break.
set(CPACK_PACKAGE_DESCRIPTION
"A small desktop calculator for a single-phase bridge rectifier with a
smoothing capacitor. From the amplitude of the input voltage, the ripple,
the frequency and the output current it computes the voltage and the
current the diodes must stand, the minimum capacitance of the smoothing
capacitor and its voltage rating.

The package holds the calculator window, rectifier, whose captions are in
Russian, and its command-line companion rectcalc, which gives the same
answers on a terminal and calculates batches of cases for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RECT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Shared libraries: dpkg-shlibdeps reads them off the binaries with the right
# versions. Without it, name the packages of the libraries we link.
find_program(RECT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RECT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(rect_depends)
else()
  message(STATUS "dpkg-shlibdeps not found: the package's library dependencies are listed by hand")
  set(rect_depends libc6 libgcc-s1 libstdc++6)
  if(TARGET rectifier)
    list(APPEND rect_depends libfltk1.3 libx11-6 libxft2 libfontconfig1 libxrender1 libxinerama1
         libxfixes3 libxcursor1 libxext6)
  endif()
endif()
# The face the window's fonts are mapped to (toolkit/fltk/FltkFonts.cpp):
# "MS Sans Serif", "Arial" and "Tahoma" -> Liberation Sans. No library links
# it, so dpkg-shlibdeps cannot find it.
if(TARGET rectifier)
  list(APPEND rect_depends fonts-liberation)
endif()
list(JOIN rect_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)

# --- test ----------------------------------------------------------------------
# Builds the package from this build folder, checks it and installs it on this
# machine (needs root; not part of the unit runs: label "package").
if(RECT_BUILD_TESTS)
  set(rect_package_env "RECT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(TARGET rectifier)
    list(APPEND rect_package_env "RECT_EXPECT_GUI=1")
  else()
    list(APPEND rect_package_env "RECT_EXPECT_GUI=0")
  endif()
  if(TARGET x11close)
    list(APPEND rect_package_env "RECT_X11CLOSE=$<TARGET_FILE:x11close>")
  endif()
  add_test(NAME package
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/test-package.sh ${PROJECT_BINARY_DIR})
  # Not root: the install checks cannot run, and the test reports as skipped.
  set_tests_properties(package PROPERTIES LABELS package TIMEOUT 900 RUN_SERIAL ON
                                          SKIP_RETURN_CODE 77 ENVIRONMENT "${rect_package_env}")
endif()
