# The Debian package: `cpack -G DEB` in the build folder (scripts/package-deb
# does the whole build). It holds what `cmake --install` lays out, under /usr.
set(SELVANE_PACKAGE_MAINTAINER "Selvane developers <selvane@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "selvane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Selvane developers")
set(CPACK_PACKAGE_CONTACT "${SELVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two revisions of a 2-D CAD drawing")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Selvane shows two revisions of a drawing side by side and marks what changed:
what matches within a tolerance turns grey, what is only in the first drawing
red, what is only in the second yellow, and both views step through the
differences together. DXF is read directly; DWG and binary DXF go through the
bundled converter (DWG through LibreDWG compiled to WebAssembly, run by
Node.js). selvane-diff compares two drawings from the command line, for
scripts and version control.")
# The Qt and C++ libraries are found by dpkg-shlibdeps from the programs
# themselves; these are what it cannot see: the Japanese font the views
# draw texts with, and Node.js, which runs the DWG reader.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, nodejs (>= 18)")

# Compressed manual pages, the copyright file and the changelog, added to the
# staged files (data/debian holds the last two).
set(CPACK_SELVANE_DEBIAN_DIR "${CMAKE_SOURCE_DIR}/data/debian")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/SelvaneDebianDocs.cmake")

include(CPack)
