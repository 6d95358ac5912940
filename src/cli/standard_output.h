#pragma once
// "--out=-": the export is written to a file in a private folder of its own and copied to
// standard output once it succeeded, so that a failed run writes nothing there. Files the
// writer adds beside it (the ".INF" file) stay in that folder, which goes with the object.
#include <string>

namespace vk::cli {

class TStandardOutputTarget {
public:
    // Makes the private folder; raises with a German message when it cannot.
    explicit TStandardOutputTarget(const std::string& extension);
    ~TStandardOutputTarget();
    TStandardOutputTarget(const TStandardOutputTarget&) = delete;
    TStandardOutputTarget& operator=(const TStandardOutputTarget&) = delete;

    // The destination to give the export.
    const std::string& Destination() const { return destination_; }
    // Copies the written file to standard output; false with a German message in `error`.
    bool CopyToStandardOutput(std::string& error) const;

    // The refusal for a format that is not one stream of text; empty for the others.
    static std::string RefusalFor(int formatID);

private:
    std::string folder_;
    std::string destination_;
};

}  // namespace vk::cli
