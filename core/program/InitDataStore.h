#pragma once
// The main window's two settings procedures, as the default options dialog calls them:
// save writes the program settings and the window's placement, read takes everything
// back (with the range replacements) and shows the start page's option boxes again.

namespace core {

class InitDataStore {
public:
    virtual ~InitDataStore() = default;

    virtual void saveInitData() = 0;
    virtual void readInitData() = 0;
};

} // namespace core
