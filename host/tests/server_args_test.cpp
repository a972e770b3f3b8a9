// gavelry-server's command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/server_args.hpp"

namespace gavelry::app {
namespace {

Result<ServerArgs> parse(std::initializer_list<std::string_view> args) {
  return parse_server_args(std::span(args.begin(), args.size()));
}

TEST(ServerArgs, PortDefaultsTo3018AndAcceptsZeroToMax) {
  EXPECT_EQ(parse({}).value().port, 3018);
  EXPECT_EQ(parse({"--port", "0"}).value().port, 0);
  EXPECT_EQ(parse({"--port=65535"}).value().port, 65535);
  EXPECT_TRUE(parse({"--help"}).value().help);
}

TEST(ServerArgs, DataNamesTheStoreAndIsEmptyForTheDemo) {
  EXPECT_EQ(parse({}).value().data, "");
  EXPECT_EQ(parse({"--data", "/tmp/x.db", "--port", "0"}).value().data, "/tmp/x.db");
  EXPECT_EQ(parse({"--data=rel.db"}).value().data, "rel.db");
}

TEST(ServerArgs, BadArgumentsGiveAOneLineError) {
  for (auto args : {std::vector<std::string_view>{"--port"}, {"--port", "65536"}, {"--port", "-1"},
                    {"--port", "80x"}, {"--port", ""}, {"--prot", "1"}, {"extra"},
                    {"--data"}, {"--data="}}) {
    std::span<const std::string_view> view(args);
    const auto result = parse_server_args(view);
    ASSERT_FALSE(result.has_value()) << args.front();
    const std::string& message = result.error().message;
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace gavelry::app
