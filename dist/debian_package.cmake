# The Debian package (CPack's DEB generator): everything cmake --install puts
# in place, under /usr. The libraries it needs are found by dpkg-shlibdeps;
# what the programs load or read without linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvina)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tallowmere")
set(CPACK_PACKAGE_CONTACT "Team Tallowmere <support@tallowmere.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "collect the e-mail addresses found in saved messages")
set(CPACK_PACKAGE_DESCRIPTION "\
Corvina reads saved e-mail messages (.eml files) and any other files as raw
bytes and lists every distinct e-mail address found in them, in the order in
which they were first found, ready to save or copy. The corvina-extract
command does the same without a window, for scripts and pipelines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tallowmere.example/corvina")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window cannot open without a Qt platform plugin, which no program links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Domain endings come from the system's Public Suffix List when it is there
# (libpsl's built-in copy otherwise); the window is laid out for Arial, whose
# metrics Liberation Sans shares.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "publicsuffix, fonts-liberation2")
include(CPack)
