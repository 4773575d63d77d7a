# SPDX-License-Identifier: Apache-2.0
# The Debian packages, one per install component, made by `cpack -G DEB` in a build configured
# with -DCMAKE_INSTALL_PREFIX=/usr (the tool's help names its documents by their installed path,
# and the libraries' folder is then the multiarch one):
#   torva          (component torva)    the tool, its manual pages, documents and examples
#   libtorva0      (component runtime)  the shared library, SONAME libtorva.so.0
#   libtorva-dev   (component dev)      headers, static library, CMake package, torva.pc
#   python3-torva  (component python)   the Python package, for the interpreter built against
# Each holds the machine-readable copyright (packaging/debian/copyright) and the changelog in
# its /usr/share/doc/<package>; an install to another prefix has LICENSE, NOTICE and LICENSES/
# in share/doc/torva instead.

set(TORVA_DEB_MAINTAINER "TORVA developers <torva@example.org>" CACHE STRING
    "The Maintainer of the Debian packages: Name <address>")

set(torva_deb_packages torva runtime:libtorva${PROJECT_VERSION_MAJOR} dev:libtorva-dev)
if(TORVA_BUILD_PYTHON)
  list(APPEND torva_deb_packages python:python3-torva)
endif()

# The changelog's newest entry is the project version, checked here so that it cannot fall behind.
set(torva_changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
file(STRINGS ${torva_changelog} torva_changelog_top LIMIT_COUNT 1)
if(NOT torva_changelog_top MATCHES "^torva \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog: its newest entry (${torva_changelog_top}) is not "
                      "version ${PROJECT_VERSION} of project(): add an entry for it")
endif()

file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  # As Debian installs it: gzip -9n (no name, no time stamp), changelog.gz of a native package.
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
    COMMAND ${TORVA_GZIP} -9n < ${torva_changelog} > ${PROJECT_BINARY_DIR}/debian/changelog.gz
    DEPENDS ${torva_changelog})
  add_custom_target(torva_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
  foreach(entry IN LISTS torva_deb_packages)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 component)
    list(GET entry -1 package)
    install(FILES packaging/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  endforeach()
else()
  install(FILES LICENSE NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT torva)
  install(DIRECTORY LICENSES DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT torva)
endif()

set(CPACK_PACKAGE_NAME torva)
set(CPACK_PACKAGE_VENDOR "The TORVA developers")
# CPack's own default summary: the DEB generator then takes each package's first line of
# description as its synopsis, instead of putting one summary before them all.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TORVA_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)   # the shlibs file of libtorva0 (the only SONAME)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
  "if(CPACK_GENERATOR STREQUAL \"DEB\" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL \"/usr\")\n"
  "  message(FATAL_ERROR \"The Debian packages need a build configured with -DCMAKE_INSTALL_PREFIX=/usr\")\n"
  "endif()\n")

foreach(entry IN LISTS torva_deb_packages)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 component)
  list(GET entry -1 package)
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  string(TOUPPER ${component} C)
  set(CPACK_DEBIAN_${C}_PACKAGE_NAME ${package})
endforeach()

# Each description: the synopsis, then what TORVA is, then what the package holds.
string(CONCAT torva_about
  "TORVA computes the axial capacity and the short-term settlement of driven\n"
  "piles: for every penetration of the pile, the skin friction, end bearing and\n"
  "ultimate capacity by nine design methods (FHWA, USACE, Revised Lambda,\n"
  "API RP 2A, a General method, and the CPT-based NGI, ICP/MTD, FUGRO and UWA\n"
  "methods), then the load-settlement curve of the pile head from t-z and Q-z\n"
  "curves, in English or SI units.\n")

set(CPACK_DEBIAN_TORVA_PACKAGE_SECTION science)
string(CONCAT CPACK_DEBIAN_TORVA_DESCRIPTION
  "axial capacity and settlement of driven piles\n" "${torva_about}"
  "This package holds the command-line tool torva: analyses from classic input\n"
  "files or analysis.toml, reports, results pages, CSV tables, batches, parameter\n"
  "studies and the import of CPT data from AGS4 and GEF files; with its manual\n"
  "pages, documents and examples.")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
file(WRITE ${PROJECT_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/triggers)
string(CONCAT CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "engine of TORVA, pile capacity and settlement (shared library)\n" "${torva_about}"
  "This package holds the shared library: the C entry point ITORVA and the C++\n"
  "interface that runs analyses from files or in memory.")

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libtorva${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
string(CONCAT CPACK_DEBIAN_DEV_DESCRIPTION
  "engine of TORVA, pile capacity and settlement (development files)\n" "${torva_about}"
  "This package holds the C and C++ headers, the static library, the CMake\n"
  "package torva (targets torva::torva and torva::torva_static) and the\n"
  "pkg-config file torva.pc.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
if(TORVA_BUILD_PYTHON)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${TORVA_PYTHON_VERSION}~), python3 (<< ${TORVA_PYTHON_VERSION_NEXT})")
endif()
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-numpy, python3-pandas")
# Byte-compiled on install and cleaned before removal (py3compile, py3clean), as dh_python3 does
# for Debian's own packages: a purge then leaves no __pycache__ of an import by root. dpkg runs
# them by their names, so they are copied under those names.
foreach(script postinst prerm)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/python3-torva.${script}
                 ${PROJECT_BINARY_DIR}/debian/python3-torva/${script} COPYONLY)
  list(APPEND CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/python3-torva/${script})
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)   # scripts 0755, other control files 0644
string(CONCAT CPACK_DEBIAN_PYTHON_DESCRIPTION
  "axial capacity and settlement of driven piles (Python 3)\n" "${torva_about}"
  "This package holds the Python module torva: analyses from files or from input\n"
  "objects edited in Python, parameter studies, and the results as NumPy arrays\n"
  "and pandas tables.")
include(CPack)
