# Run by cpack on the staged files before it makes the Debian package: what
# Debian's policy asks of a package beyond what `cmake --install` lays out.
# The manual pages compressed, and in usr/share/doc/selvane the copyright file
# and the changelog (compressed too), the changelog naming this very version;
# and lintian's overrides, each with its reason.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(debian "${CPACK_SELVANE_DEBIAN_DIR}")

function(install_readable source target)
  file(COPY_FILE "${source}" "${target}")
  file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

function(make_folder folder)
  file(MAKE_DIRECTORY "${folder}")
  file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
             GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# -n: no name or time stamp in the header, so that the same pages give the
# same package.
function(gzip_into source target)
  execute_process(COMMAND gzip -9nc INPUT_FILE "${source}" OUTPUT_FILE "${target}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
  file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

file(GLOB pages "${usr}/share/man/man[1-9]/*.[1-9]")
if(NOT pages)
  message(FATAL_ERROR "no manual pages under ${usr}/share/man")
endif()
foreach(page IN LISTS pages)
  gzip_into("${page}" "${page}.gz")
  file(REMOVE "${page}")
endforeach()

set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
string(REPLACE "." "\\." version_pattern "${version}")
file(STRINGS "${debian}/changelog" newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${version_pattern}\\) ")
  message(FATAL_ERROR "the newest entry of ${debian}/changelog is not version ${version}: "
                      "${newest}")
endif()

set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
make_folder("${usr}/share/doc")
make_folder("${doc}")
install_readable("${debian}/copyright" "${doc}/copyright")
gzip_into("${debian}/changelog" "${doc}/changelog.Debian.gz")

make_folder("${usr}/share/lintian")
make_folder("${usr}/share/lintian/overrides")
install_readable("${debian}/lintian-overrides" "${usr}/share/lintian/overrides/${CPACK_PACKAGE_NAME}")
