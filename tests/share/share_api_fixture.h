#pragma once
// Tests of the web API client against a loopback server that stands in for both services: the
// international service answers below /intl/, the Chinese-market one below /cn/.
#include "share_api_config.h"
#include "support/loopback_http_server.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick::share::testing {

inline constexpr auto kApplicationKey = "1234abcdefghijklmnopqrst";

class ShareApiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The configuration that points at the loopback server.
  ShareApiConfig serverConfig() const;

  tarnwick::testing::LoopbackHttpServer server;
};

}  // namespace tarnwick::share::testing
