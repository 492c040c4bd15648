#pragma once

// The find dialog's options, read at the moment of each find or replace request by the
// editors and the MDI area, which hold no pointer to the dialog. The dialog installs
// itself as the source; without one the defaults below answer.
namespace tv {

struct FindOptions
{
    int findType = 1;      // 1 component, 2 instruction, 3 string
    int findDirection = 2; // 1 up, 2 down
    int findPlace = 1;     // 1 current file, 2 all files of the same kind
    bool caseSensitive = false;
    bool wholeMatching = false;
    bool loopLookup = false;
};

class FindOptionsSource
{
public:
    virtual ~FindOptionsSource() = default;
    virtual FindOptions findOptions() const = 0;
};

// Installs source (not owned); null restores the defaults.
void installFindOptionsSource(const FindOptionsSource *source);
const FindOptionsSource *findOptionsSource();
// The installed source's options, or the defaults.
FindOptions currentFindOptions();

} // namespace tv
