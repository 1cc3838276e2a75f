# `make package`: a Debian package of what `make install` installs, with the
# version from project() and the library dependencies worked out by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vesk Editor developers")
set(CPACK_PACKAGE_CONTACT "The Vesk Editor developers <maintainers@vesk.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Compose banners and web graphics from pictures, text and shapes")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vesk.example.org")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vesk Editor composes one raster picture from a stack of up to 51 elements:
pictures, styled text, lines, rectangles and ellipses. Every edit is a line
of a small command language; projects are .vesk packages that embed their
pictures. The package holds the editor, vesk-editor, and the same engine
without a window, vesk.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so dpkg-shlibdeps cannot see them: the fonts the sample
# library and new text use (DejaVu, which also covers Arabic and Hebrew),
# colour emoji, the faces Qt falls back to for Chinese, Japanese and Korean
# and for Devanagari, and more picture formats to import.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji, fonts-noto-cjk, fonts-lohit-deva")
# Good free fonts for web graphics, which a "style" line may then name.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-image-formats-plugins, xdg-utils, fonts-inter, fonts-roboto, fonts-open-sans, fonts-lato, fonts-league-spartan, fonts-bebas-neue")
include(CPack)
