pkg_check_modules(DESKTOP REQUIRED IMPORTED_TARGET
                  gtk+-3.0 webkit2gtk-4.1 fontconfig x11 xi xtst xfixes libpulse)

mirel_module(platform/linux USES platform icons LINKS PkgConfig::DESKTOP)
add_library(port ALIAS platform_linux)
mirel_embed_text(platform_linux platform/linux/page_port.js)
mirel_embed_text(platform_linux platform/linux/page_relay.js)
