# Native libraries behind the class library's services: PCRE2 (UTF-16 code units, matching the
# run time's strings) for regular expressions, libxml2 for XML parsing, OpenSSL's libcrypto for
# hashes, AES, RSA and secure random bytes. Text encodings by name use glibc's iconv.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FERROX_PCRE2 REQUIRED IMPORTED_TARGET GLOBAL libpcre2-16)
pkg_check_modules(FERROX_LIBXML2 REQUIRED IMPORTED_TARGET GLOBAL libxml-2.0)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)

set(FERROX_CORLIB_SERVICES_DEPS
    PkgConfig::FERROX_PCRE2
    PkgConfig::FERROX_LIBXML2
    OpenSSL::Crypto
    Threads::Threads)
