#pragma once
// A self-signed certificate for 127.0.0.1 and its key, written into a folder that goes with it, and a
// bundle of the system's certificates with it, which the client is pointed at: the store it verifies with
// is as large as a real one.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace orvel::testing {

struct LoopbackCertificate {
    // The bundle a Debian system trusts.
    static constexpr const char* systemBundle = "/etc/ssl/certs/ca-certificates.crt";

    explicit LoopbackCertificate(const std::filesystem::path& folder)
        : certificate(folder / "loopback.pem"), key(folder / "loopback.key"), bundle(folder / "bundle.pem") {
        EVP_PKEY* pair = EVP_EC_gen("P-256");
        X509* made = X509_new();
        X509_set_version(made, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(made), 1);
        X509_gmtime_adj(X509_getm_notBefore(made), -3600);
        X509_gmtime_adj(X509_getm_notAfter(made), 86400);
        X509_set_pubkey(made, pair);
        X509_NAME* name = X509_get_subject_name(made);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(made, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, made, made, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(made, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(made, pair, EVP_sha256());
        FILE* file = std::fopen(certificate.c_str(), "w");
        PEM_write_X509(file, made);
        std::fclose(file);
        file = std::fopen(key.c_str(), "w");
        PEM_write_PrivateKey(file, pair, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(file);
        X509_free(made);
        EVP_PKEY_free(pair);
        std::ofstream(bundle) << std::ifstream(systemBundle).rdbuf() << std::ifstream(certificate).rdbuf();
    }
    ~LoopbackCertificate() {
        std::error_code ignored;
        std::filesystem::remove_all(certificate.parent_path(), ignored);
    }
    LoopbackCertificate(const LoopbackCertificate&) = delete;
    LoopbackCertificate& operator=(const LoopbackCertificate&) = delete;

    std::filesystem::path certificate;
    std::filesystem::path key;
    std::filesystem::path bundle;
};

} // namespace orvel::testing
