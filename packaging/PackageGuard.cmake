# Read by CPack before it makes a package (CPACK_PROJECT_CONFIG_FILE). A build that carries the
# generated sample image has no firmware for any printer: no package is made of it, unless one
# is asked for explicitly as a test package, which is then marked as not for installation in
# its name, its description and a dependency that no system can satisfy.
if(CPACK_FDU_CARRIES_SAMPLE)
  if(NOT CPACK_FDU_TEST_PACKAGE)
    message(FATAL_ERROR
      "This build carries the generated SAMPLE image, not a printer firmware: no package is made "
      "of it. Configure with -DFDU_FIRMWARE_IMAGE=/path/to/image for a package to install. For a "
      "test package marked as not for installation, configure with -DFDU_TEST_PACKAGE=ON or run "
      "cpack -D CPACK_FDU_TEST_PACKAGE=ON.")
  endif()
  set(CPACK_PACKAGE_NAME "${CPACK_PACKAGE_NAME}-sample-test")
  set(CPACK_DEBIAN_PACKAGE_NAME "${CPACK_PACKAGE_NAME}")
  set(CPACK_PACKAGE_VERSION "${CPACK_PACKAGE_VERSION}~sample")
  set(CPACK_DEBIAN_PACKAGE_VERSION "${CPACK_PACKAGE_VERSION}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TEST PACKAGE, NOT FOR INSTALLATION: sample image, no printer firmware")
  set(CPACK_PACKAGE_DESCRIPTION "This package carries the generated sample image, which is not a firmware for any printer. It exists to test packaging and must not be installed.")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CPACK_FDU_NOT_INSTALLABLE}")
endif()
