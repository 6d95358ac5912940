#pragma once
// The entries of the news and update descriptions and the lists they are read into: the news list
// with its category and date filters, the update list shown to the user, and the module list whose
// installed versions decide which updates are needed.
//
// Every text here comes from a server: windows show it as plain text, never as markup.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/date_time.h"
#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(ENewsError, Exception);

// Version kinds of the update description's attribute "vertype".
enum VersionKind : std::uint8_t {
    vtUnknown = 0,
    vtProgramVer = 1,
    vtFVPVer = 2,
    vtFDPVer = 3,
    vtPLZVer = 4,
    vtFileDate = 5,
};
// "vtProgramVer" .. "vtFileDate" ignoring letter case; any other text gives vtUnknown.
VersionKind VersionKindOf(const std::string& text);

// Results of the module version query below 0.
inline constexpr std::int64_t kVersionQueryFailed = -101;  // the version could not be read
inline constexpr std::int64_t kVersionNoDirectory = -102;  // the directory key names no folder
inline constexpr std::int64_t kVersionFileMissing = -103;  // the file does not exist
inline constexpr std::int64_t kVersionNotQueried = -104;  // initial value, never returned

class TCustomNewsUpdate {
public:
    virtual ~TCustomNewsUpdate() = default;
    std::string Text;
    std::string Link;
    std::string Caption;
    TDateTime Date = 0;
};

class TNews : public TCustomNewsUpdate {
public:
    std::string Category;
};

class TUpdate : public TCustomNewsUpdate {
public:
    bool LinkTakesId = false;
    std::string ID;
    bool IsMainModule = false;
    bool UpToDate = true;
    std::string RequiredCaption;
    std::int64_t RequiredVersion = 0;  // 0 = no prerequisite
    std::string RequiredModuleName;
    std::string RequiredDirectory;
    std::uint8_t RequiredVerType = vtUnknown;
    bool RequirementMet = true;
};

class TModule {
public:
    std::string UpdateID;
    std::int64_t RequiredVersion = 0;
    std::string Name;
    std::string Directory;
    std::uint8_t VerType = vtUnknown;
    bool UpToDate = false;
    std::int64_t FoundVersion = -1;
    TUpdate* Update = nullptr;  // not owned
    bool Optional = false;
};

// The entries a window shows, by index.
class TCustomNewsUpdateList {
public:
    virtual ~TCustomNewsUpdateList() = default;
    virtual TCustomNewsUpdate* Items(int i) const = 0;
    virtual int Count() const = 0;
};

class TNewsList : public TCustomNewsUpdateList {
public:
    explicit TNewsList(std::string applicationName) : ApplicationName(std::move(applicationName)) {}

    // Only the visible entries count. Both are constant time: the visible entries are found once
    // and again only after the entries or the filters changed (a server decides the list's length).
    TNews* Items(int i) const override;
    int Count() const override;

    TNews& Add();
    // All entries, visible or not, in list order.
    int AllCount() const { return static_cast<int>(entries_.size()); }
    TNews& All(int i) const { return *entries_.at(static_cast<std::size_t>(i)); }

    void Clear();
    void ClearCategories();
    // Stores a changed date and switches the date filter on for a date other than 0.
    void SetShowSince(TDateTime date);
    // Raises ENewsError "Can't filter by date without ShowNewsSince!" when switched on without a date.
    void SetFilterByDate(bool flag);
    // The newest date among the entries visible without the date filter; 0 when none.
    TDateTime LatestVisibleDate() const;
    // Newest first.
    void SortByDate();
    bool IsVisible(const TNews& news) const;

    std::vector<std::string> HiddenCategories;  // lower case
    std::vector<std::string> ShownCategories;  // lower case
    TDateTime ShowSince = 0;
    bool FilterByCategory = true;
    bool FilterByDate = false;
    std::string ApplicationName;

private:
    // What the visible entries were found with; the category lists are public and only ever
    // filled, emptied or replaced, so their lengths tell a change.
    struct FilterState {
        bool byDate = false;
        bool byCategory = false;
        TDateTime since = 0;
        std::size_t hidden = 0;
        std::size_t shown = 0;
        bool operator==(const FilterState&) const = default;
    };
    struct CategorySets;
    bool IsVisible(const TNews& news, const CategorySets& categories) const;
    FilterState CurrentFilter() const;
    const std::vector<TNews*>& Visible() const;
    void Invalidate() { visibleValid_ = false; }

    std::vector<std::unique_ptr<TNews>> entries_;
    mutable std::vector<TNews*> visible_;
    mutable FilterState visibleFilter_;
    mutable bool visibleValid_ = false;
};

class TUpdateList : public TCustomNewsUpdateList {
public:
    TUpdate* Items(int i) const override { return entries_.at(static_cast<std::size_t>(i)); }
    int Count() const override { return static_cast<int>(entries_.size()); }
    void Add(TUpdate* update) { entries_.push_back(update); }
    void Clear() { entries_.clear(); }
    // Newest first.
    void SortByDate();

private:
    std::vector<TUpdate*> entries_;  // not owned
};

// (file name, directory key, version kind) -> version, or one of the negative results above.
using VersionQueryFunc = std::function<std::int64_t(const std::string&, const std::string&, std::uint8_t)>;

class TModuleList {
public:
    TUpdate& AddUpdate();
    TModule& AddModule();
    void Clear();

    int UpdateCount() const { return static_cast<int>(updates_.size()); }
    TUpdate& Update(int i) const { return *updates_.at(static_cast<std::size_t>(i)); }
    int ModuleCount() const { return static_cast<int>(modules_.size()); }
    TModule& Module(int i) const { return *modules_.at(static_cast<std::size_t>(i)); }
    TUpdate* FindUpdate(const std::string& id) const;
    // The modules of one update, in description order.
    std::vector<const TModule*> ModulesOf(const TUpdate& update) const;

    // Queries every module and prerequisite; returns the number of updates that are needed.
    int CheckModules();
    // Every update that a module with a known installed version (or a missing file) needs. When
    // some versions could not be read (QueryFailed), updates are offered only on what is known.
    void FillUpdateList(TUpdateList& list) const;
    // The line of a module as the update window and velorand-cli show it:
    // "Modul NAME: installiert VERSION, benötigt VERSION".
    static std::string ModuleLine(const TModule& module);

    VersionQueryFunc VersionQuery;
    bool QueryFailed = false;

private:
    std::vector<std::unique_ptr<TUpdate>> updates_;
    std::vector<std::unique_ptr<TModule>> modules_;
};

}  // namespace vk
