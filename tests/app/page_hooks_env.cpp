// Every test runs with the hooks of the lower layers connected to the pages, as the client's start-up
// connects them (StartScenes), also the tests that build their pages without it.
#include <gtest/gtest.h>

#include "app/PageHooks.h"

namespace {

class PageHooksEnvironment : public testing::Environment {
public:
    void SetUp() override { PageHooks::Connect(); }
};

[[maybe_unused]] testing::Environment* const kPageHooks = testing::AddGlobalTestEnvironment(new PageHooksEnvironment);

}  // namespace
