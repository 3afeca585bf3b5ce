#pragma once
// A certificate authority made for one test run, and a server certificate it signed for
// 127.0.0.1, for HTTPS tests against the loopback server.
#include <string>

namespace tarnwick::testing {

struct TestCertificates {
  std::string authorityPem;  // the authority's certificate, to be trusted by the client
  std::string serverPem;     // the server's certificate, for 127.0.0.1 only
  std::string serverKeyPem;  // its private key
};

// New keys and certificates on every call; valid from an hour ago for a day.
TestCertificates makeTestCertificates();

// Writes `text` to `path`; false on failure.
bool writeTextFile(const std::string& path, const std::string& text);

// Makes the certificate database that the web engine reads under `home` (home/.pki/nssdb) and
// trusts the authority at `authorityPemPath` there, with the system's certutil. False when that
// failed (certutil missing, for one).
bool trustInNssDatabase(const std::string& home, const std::string& authorityPemPath);

}  // namespace tarnwick::testing
