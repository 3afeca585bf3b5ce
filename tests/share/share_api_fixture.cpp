#include "share_api_fixture.h"

#include <cstdlib>

namespace tarnwick::share::testing {

void ShareApiTest::SetUp() {
  // A proxy from the environment must not take the loopback requests elsewhere.
  setenv("no_proxy", "127.0.0.1", 1);
  setShareApiConfig(serverConfig());
}

void ShareApiTest::TearDown() { setShareApiConfig({}); }

ShareApiConfig ShareApiTest::serverConfig() const {
  ShareApiConfig config;
  config.internationalUrl = QString::fromStdString(server.baseUrl() + "intl/");
  config.chineseMarketUrl = QString::fromStdString(server.baseUrl() + "cn");
  config.applicationKey = QString::fromLatin1(kApplicationKey);
  return config;
}

}  // namespace tarnwick::share::testing
