#include "common/user_interaction.h"

#include <cerrno>
#include <cstring>

namespace vk {
namespace {

// Until a program installs its own: every box takes its default answer, nothing is shown, and
// nothing is opened (a document cannot be shown without a user, which is reported, not hidden).
class SilentUserInteraction : public IUserInteraction {
public:
    int ShowMessageBox(MessageBoxRequest& request) override { return request.defaultResult; }
    std::unique_ptr<IProgressView> CreateProgressView() override { return std::make_unique<SilentProgressView>(); }
    std::unique_ptr<IWaitView> CreateWaitView() override { return std::make_unique<SilentWaitView>(); }
    void ProcessMessages() override {}
    int OpenDocument(const std::string&, std::string& errorText) override {
        errorText = std::strerror(ENOSYS);
        return ENOSYS;
    }
};

SilentUserInteraction g_silent;
IUserInteraction* g_current = &g_silent;

}  // namespace

IUserInteraction& UserInteraction() { return *g_current; }

void SetUserInteraction(IUserInteraction* ui) { g_current = ui ? ui : &g_silent; }

}  // namespace vk
