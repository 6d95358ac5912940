#pragma once
// Configurable formatters of export columns. A column keeps its settings as one option text
// ("1|..." — items joined by "|", the first item the layout version); an empty text means the
// defaults and an unreadable text silently restores them.
#include <cstdint>
#include <string>

namespace vk {

// Message of TKonstanteUtils::CheckText: the bar separates the option items, so it cannot be stored.
inline constexpr const char* kReservedCharMessage =
    "Das Zeichen \"%s\"%s ist für interne Zwecke reserviert und kann deshalb nicht verwendet werden.";
inline constexpr const char* kPipeName = "Pipe";

class TCustomFieldUtils {
public:
    virtual ~TCustomFieldUtils() = default;

    // The current settings as an option text; empty when they equal the defaults.
    virtual std::string GetOptions() const = 0;
    // Resets to the defaults, then reads `text`; an empty or unreadable text leaves the defaults.
    virtual void SetOptions(const std::string& text) = 0;
    // Sets every setting to its default and remembers the option text of the defaults.
    virtual void Reset() = 0;
    // Copies the settings of a formatter of the same class; any other source is ignored.
    virtual void Assign(const TCustomFieldUtils& source) = 0;

protected:
    TCustomFieldUtils() = default;
    TCustomFieldUtils(const TCustomFieldUtils&) = default;
    TCustomFieldUtils& operator=(const TCustomFieldUtils&) = default;
};

// Date column: mode 1 system short date, 2 system long date, 3 the pattern in DateFormat.
class TDatetimeUtils : public TCustomFieldUtils {
public:
    enum : std::uint8_t { ModeShort = 1, ModeLong = 2, ModeUser = 3 };

    TDatetimeUtils();

    std::string GetOptions() const override;
    void SetOptions(const std::string& text) override;
    void Reset() override;
    void Assign(const TCustomFieldUtils& source) override;

    // `value` (days since 30.12.1899) with the pattern of the current mode; another mode gives "".
    std::string FormatDate(double value) const;
    // The length in characters of the longest text FormatDate gives (every month and weekday name,
    // two-digit days and hours): the width a fixed-width column needs to show every date whole.
    int LongestDateLength() const;

    std::uint8_t Mode = ModeShort;
    std::string DefaultOptions;
    std::string DateFormat;

private:
    std::string BuildOptions() const;
};

// Constant column: writes Text.
class TKonstanteUtils : public TCustomFieldUtils {
public:
    TKonstanteUtils();

    std::string GetOptions() const override;
    void SetOptions(const std::string& text) override;
    void Reset() override;
    void Assign(const TCustomFieldUtils& source) override;

    const std::string& GetText() const { return Text; }
    // An error message when Text cannot be stored in an option text (it contains "|"), else "".
    std::string CheckText() const;

    std::string DefaultOptions;
    std::string Text;

private:
    std::string BuildOptions() const;
};

}  // namespace vk
