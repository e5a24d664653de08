#pragma once
// The kernel made to forget every file it does not hold open (ExfatVolume::forgetCachedInodes)
// just before each rename this test program makes while one of these lives. The restore kit
// reaches its target through the system's calls, and its file library renames each restored
// file into place with renameat2: this test program defines renameat2 itself, over the system
// call, so that the kit meets a volume that gives its files new numbers at that very step, as
// the restore page's tests make it through the page's file calls. renames() tells that the
// renames came this way.

namespace kittest {

class ForgettingRenames {
public:
    ForgettingRenames();
    ~ForgettingRenames();
    ForgettingRenames(const ForgettingRenames&) = delete;
    ForgettingRenames& operator=(const ForgettingRenames&) = delete;

    // The renames made since this one began.
    int renames() const;

private:
    int renamesBefore_;
};

} // namespace kittest
