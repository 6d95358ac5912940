#pragma once
// The catalogue of every value that can be exported from a Velorand record.
#include <cstdint>
#include <string>

#include "fields/data_field_manager.h"

namespace vk {

class TVLDatensatz;

// What the Velorand catalogue reads from its owner (the Velorand record manager, which also
// implements IDataFieldOwner): the current record and the source file it came from.
class IVelorandFieldSource {
public:
    // The loader's record object (the record made current by ReadResultRecord).
    virtual const TVLDatensatz& CurrentDatensatz() const = 0;
    // The loader's CurrentFile entry of its Files: its FileName and ArchiveName (empty when the
    // file was not extracted from an archive). False when CurrentFile lies outside the list.
    virtual bool CurrentSourceFile(std::string& fileName, std::string& archiveName) const = 0;

protected:
    ~IVelorandFieldSource() = default;
};

// Groups of the catalogue.
enum : std::int32_t {
    vgAllgemein = 2000,
    vgKopfdaten = 2001,
    vgDatamatrixcode = 2002,
    vgAdressmerkmal = 2003,
    vgAbrechnung = 2004,
    vgOriginalanschrift = 2005,
    vgErgebnis = 2006,
    vgNeueAnschrift = 2007,
    vgErweitert = 2008,
};

class TVelorandDataFieldManager : public TfcCustomDataFieldManager {
public:
    explicit TVelorandDataFieldManager(std::int32_t tag) : TfcCustomDataFieldManager(tag) {}

    // Selected by ItemID alone; items outside the catalogue fall back to the base (filler field).
    std::string GetFieldValue(const TDataFieldDef& definition) override;
    void GetFieldValue(const TDataFieldDef& definition, std::string& value) override;
    std::string GetFieldDescription(std::int32_t groupID, std::int32_t itemID) const override;
    // `owner` must also implement IVelorandFieldSource to deliver record values. Call once.
    void Initialize(IDataFieldOwner* owner) override;
    // Clears `list` (groups included), then the 56 delivered fields with Caption = Name.
    void GetDefaultFields(TDataFieldDefs& list) override;

private:
    IVelorandFieldSource* source_ = nullptr;
};

}  // namespace vk
