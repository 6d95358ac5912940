/*
 * Implements the news, update and module lists. TNewsList owns its entries and derives the visible
 * subset from a date filter and lower-case category lists. It caches that subset until the entries
 * change or the filter state differs. TModuleList owns updates and modules: CheckModules asks
 * VersionQuery for each installed version and marks modules and their updates, and FillUpdateList
 * then copies the needed updates as non-owning pointers into a TUpdateList.
 */
#include "news/news_items.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "common/text_utils.h"
#include "news/news_texts.h"
#include "news/server_text.h"

namespace vk {

namespace {

// Only the day part counts, so the date filter compares calendar days and ignores times.
double WholeDays(TDateTime value) { return std::trunc(value); }

template <class T>
void SortNewestFirst(std::vector<T>& entries) {
    // A stable sort keeps entries with equal dates in their description order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a->Date > b->Date; });
}

}  // namespace

VersionKind VersionKindOf(const std::string& text) {
    static constexpr std::pair<std::string_view, VersionKind> kKinds[] = {
        {"vtProgramVer", vtProgramVer}, {"vtFVPVer", vtFVPVer},     {"vtFDPVer", vtFDPVer},
        {"vtPLZVer", vtPLZVer},         {"vtFileDate", vtFileDate},
    };
    for (const auto& [name, kind] : kKinds) {
        if (SameText(text, name)) return kind;
    }
    return vtUnknown;
}

// ---- TNewsList

TNews& TNewsList::Add() {
    // Every change to entries_ drops the cached visible list, because FilterState does not reflect
    // the entries themselves.
    Invalidate();
    return *entries_.emplace_back(std::make_unique<TNews>());
}

void TNewsList::Clear() {
    Invalidate();
    entries_.clear();
}

void TNewsList::ClearCategories() {
    Invalidate();
    HiddenCategories.clear();
    ShownCategories.clear();
}

// The category lists as sets: a server decides their length as well as the list's.
struct TNewsList::CategorySets {
    explicit CategorySets(const TNewsList& list)
        : shown(list.ShownCategories.begin(), list.ShownCategories.end()),
          hidden(list.HiddenCategories.begin(), list.HiddenCategories.end()) {}
    std::unordered_set<std::string> shown;
    std::unordered_set<std::string> hidden;
};

bool TNewsList::IsVisible(const TNews& news) const { return IsVisible(news, CategorySets(*this)); }

bool TNewsList::IsVisible(const TNews& news, const CategorySets& categories) const {
    // An entry must lie on a later day than ShowSince: with ShowSince 45000.9, an entry at 45000.2
    // is hidden and one at 45001.0 is shown.
    if (FilterByDate && !(WholeDays(news.Date) > WholeDays(ShowSince))) return false;
    if (FilterByCategory) {
        // Matching uses the lower-cased category. An empty shown list admits every category, and
        // an empty hidden list hides none.
        const std::string category = LowerCase(news.Category);
        if (!categories.shown.empty() && !categories.shown.contains(category)) return false;
        if (!categories.hidden.empty() && categories.hidden.contains(category)) return false;
    }
    return true;
}

TNewsList::FilterState TNewsList::CurrentFilter() const {
    return {FilterByDate, FilterByCategory, ShowSince, HiddenCategories.size(), ShownCategories.size()};
}

const std::vector<TNews*>& TNewsList::Visible() const {
    const FilterState filter = CurrentFilter();
    // The cached list is reused when nothing invalidated it and the flags, the date and both
    // category list lengths are unchanged since it was built.
    if (visibleValid_ && filter == visibleFilter_) return visible_;
    visible_.clear();
    // The sets are built once per rebuild, so each entry's lookup takes constant time instead of
    // scanning both lists.
    const CategorySets categories(*this);
    for (const auto& entry : entries_) {
        if (IsVisible(*entry, categories)) visible_.push_back(entry.get());
    }
    visibleFilter_ = filter;
    visibleValid_ = true;
    return visible_;
}

// An index outside the visible entries raises std::out_of_range from at().
TNews* TNewsList::Items(int i) const { return Visible().at(static_cast<std::size_t>(i)); }

int TNewsList::Count() const { return static_cast<int>(Visible().size()); }

void TNewsList::SetShowSince(TDateTime date) {
    if (date == ShowSince) return;
    ShowSince = date;
    // A date of 0 switches the date filter off; any other date switches it on.
    FilterByDate = date != 0;
}

void TNewsList::SetFilterByDate(bool flag) {
    if (flag && ShowSince == 0) throw ENewsError(std::string(news_texts::kNoShowSince));
    FilterByDate = flag;
}

TDateTime TNewsList::LatestVisibleDate() const {
    // FilterByDate is cleared for the scan and restored afterwards, so the result depends only on
    // the category filter. Visible() is not called, so its cache stays as it was.
    TNewsList& self = const_cast<TNewsList&>(*this);
    const bool saved = FilterByDate;
    self.FilterByDate = false;
    TDateTime latest = 0;
    bool any = false;
    const CategorySets categories(*this);
    for (const auto& news : entries_) {
        if (!IsVisible(*news, categories)) continue;
        // The first visible entry always sets latest, so an entry dated 0 or earlier still counts.
        if (!any || news->Date > latest) latest = news->Date;
        any = true;
    }
    self.FilterByDate = saved;
    return latest;
}

void TNewsList::SortByDate() {
    Invalidate();
    SortNewestFirst(entries_);
}

void TUpdateList::SortByDate() { SortNewestFirst(entries_); }

// ---- TModuleList

TUpdate& TModuleList::AddUpdate() { return *updates_.emplace_back(std::make_unique<TUpdate>()); }
TModule& TModuleList::AddModule() { return *modules_.emplace_back(std::make_unique<TModule>()); }

void TModuleList::Clear() {
    modules_.clear();
    updates_.clear();
    QueryFailed = false;
}

TUpdate* TModuleList::FindUpdate(const std::string& id) const {
    for (const auto& update : updates_) {
        if (update->ID == id) return update.get();
    }
    return nullptr;
}

std::vector<const TModule*> TModuleList::ModulesOf(const TUpdate& update) const {
    std::vector<const TModule*> result;
    for (const auto& module : modules_) {
        if (module->Update == &update) result.push_back(module.get());
    }
    return result;
}

int TModuleList::CheckModules() {
    QueryFailed = false;
    // Without a VersionQuery, every module and prerequisite reads as kVersionQueryFailed.
    const auto query = [this](const std::string& name, const std::string& dir, std::uint8_t kind) {
        return VersionQuery ? VersionQuery(name, dir, kind) : kVersionQueryFailed;
    };
    for (const auto& module : modules_) {
        module->FoundVersion = query(module->Name, module->Directory, module->VerType);
        // A module is current when its version reaches the required one, or when its file is
        // missing and it is optional. For example, required 5 with found 3 is behind, while
        // kVersionFileMissing with Optional set is current.
        module->UpToDate = module->FoundVersion >= module->RequiredVersion ||
                           (module->FoundVersion == kVersionFileMissing && module->Optional);
        if (module->FoundVersion == kVersionQueryFailed || module->FoundVersion == kVersionNoDirectory) {
            QueryFailed = true;
        }
        // Updates are only ever marked as needed here: one module behind is enough.
        if (!module->UpToDate && module->Update) module->Update->UpToDate = false;
    }
    for (const auto& update : updates_) {
        // A RequiredVersion of 0 or less means no prerequisite. Any negative query result is below
        // a positive requirement and so fails it.
        if (update->RequiredVersion <= 0) continue;
        if (query(update->RequiredModuleName, update->RequiredDirectory, update->RequiredVerType) <
            update->RequiredVersion) {
            update->RequirementMet = false;
        }
    }
    // The count covers updates whose UpToDate is false, regardless of their prerequisites.
    return static_cast<int>(
        std::count_if(updates_.begin(), updates_.end(), [](const auto& u) { return !u->UpToDate; }));
}

namespace {

bool VersionKnown(const TModule& module) {
    // A version that could not be read and a directory failure are not known; a missing file is.
    return module.FoundVersion >= 0 || module.FoundVersion == kVersionFileMissing;
}

std::string VersionText(std::int64_t version) {
    if (version == kVersionFileMissing) return "nicht vorhanden";
    if (version < 0) return "unbekannt";
    return std::to_string(version);
}

}  // namespace

void TModuleList::FillUpdateList(TUpdateList& list) const {
    list.Clear();
    for (const auto& update : updates_) {
        // An update enters the list once, in description order, when at least one of its own
        // modules is both known and behind.
        const bool needed = std::any_of(modules_.begin(), modules_.end(), [&](const auto& module) {
            return module->Update == update.get() && VersionKnown(*module) && !module->UpToDate;
        });
        if (needed) list.Add(update.get());
    }
}

std::string TModuleList::ModuleLine(const TModule& module) {
    return "Modul " + ServerLine(module.Name) + ": installiert " + VersionText(module.FoundVersion) + ", benötigt " +
           std::to_string(module.RequiredVersion);
}

}  // namespace vk
