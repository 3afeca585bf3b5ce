/*
 * Makes a certificate authority and a server certificate in memory with OpenSSL, returns them as
 * PEM text, and can register the authority in an NSS database by running certutil. Each
 * certificate is built in a fixed order: key and basic fields first, then the issuer name, then
 * the extensions, and the signature last, because it covers all that was set before. Keys,
 * certificates and BIOs sit in unique_ptrs with their OpenSSL release functions, so they are freed
 * when a failed check throws. Writing files and running certutil report failure as false instead.
 */
#include "support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace tarnwick::testing {
namespace {

struct KeyRelease {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateRelease {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioRelease {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyRelease>;
using Certificate = std::unique_ptr<X509, CertificateRelease>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("making the test certificates failed: ") + what);
}

Key newKey() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key");
  return key;
}

// The context names both certificates because some values are computed from them: "hash" from the
// subject's public key, "keyid:always" from the issuer's key identifier. The key must therefore be
// set before this is called.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  // X509_add_ext stores a copy, so the extension still has to be freed here; -1 appends it after
  // the others.
  check(extension && X509_add_ext(certificate, extension, -1), "extension");
  X509_EXTENSION_free(extension);
}

Certificate newCertificate(EVP_PKEY* key, const char* commonName, long serial) {
  Certificate certificate(X509_new());
  check(certificate != nullptr, "certificate");
  // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
  // Seconds relative to now; a clock up to an hour behind still finds the certificate valid.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                             -1, 0);
  return certificate;
}

std::string pem(X509* certificate) {
  std::unique_ptr<BIO, BioRelease> bio(BIO_new(BIO_s_mem()));
  check(PEM_write_bio_X509(bio.get(), certificate) == 1, "certificate text");
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, which has no terminating zero and goes away with
  // the BIO, so the text is copied by length.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, std::size_t(size));
}

std::string pem(EVP_PKEY* key) {
  std::unique_ptr<BIO, BioRelease> bio(BIO_new(BIO_s_mem()));
  // With no cipher given the key is written unencrypted, and reading it needs no passphrase.
  check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "key text");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, std::size_t(size));
}

// True only when the program was found, ended by itself and returned 0; death by a signal counts
// as failure. The arguments are taken by value because argv needs writable character pointers,
// which stay valid as long as this copy is left unchanged.
bool run(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TestCertificates makeTestCertificates() {
  const Key authorityKey = newKey();
  const Certificate authority = newCertificate(authorityKey.get(), "Tarnwick test authority", 1);
  // Issuer and subject are the same name: the authority signs itself.
  X509_set_issuer_name(authority.get(), X509_get_subject_name(authority.get()));
  addExtension(authority.get(), authority.get(), NID_basic_constraints, "critical,CA:TRUE");
  addExtension(authority.get(), authority.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  addExtension(authority.get(), authority.get(), NID_subject_key_identifier, "hash");
  // X509_sign returns the signature's size, not 1, hence the comparison with zero.
  check(X509_sign(authority.get(), authorityKey.get(), EVP_sha256()) > 0, "authority signature");

  const Key serverKey = newKey();
  const Certificate server = newCertificate(serverKey.get(), "127.0.0.1", 2);
  // A client finds the signer by this name, so it must equal the authority's subject.
  X509_set_issuer_name(server.get(), X509_get_subject_name(authority.get()));
  addExtension(server.get(), authority.get(), NID_basic_constraints, "critical,CA:FALSE");
  addExtension(server.get(), authority.get(), NID_key_usage, "critical,digitalSignature");
  addExtension(server.get(), authority.get(), NID_ext_key_usage, "serverAuth");
  addExtension(server.get(), authority.get(), NID_subject_alt_name, "IP:127.0.0.1");
  // Copies the authority's subject key identifier, so the authority must already have that
  // extension.
  addExtension(server.get(), authority.get(), NID_authority_key_identifier, "keyid:always");
  check(X509_sign(server.get(), authorityKey.get(), EVP_sha256()) > 0, "server signature");
  return {pem(authority.get()), pem(server.get()), pem(serverKey.get())};
}

bool writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return bool(file.flush());
}

bool trustInNssDatabase(const std::string& home, const std::string& authorityPemPath) {
  const std::filesystem::path database = std::filesystem::path(home) / ".pki" / "nssdb";
  std::error_code error;
  std::filesystem::create_directories(database, error);
  if (error) return false;
  const std::string where = "sql:" + database.string();
  // The database has to exist before a certificate can be added. "C,," trusts the authority to
  // issue server certificates and leaves the mail and code-signing fields empty.
  return run({"certutil", "-d", where, "-N", "--empty-password"}) &&
         run({"certutil", "-d", where, "-A", "-t", "C,,", "-n", "Tarnwick test authority", "-i",
              authorityPemPath});
}

}  // namespace tarnwick::testing
