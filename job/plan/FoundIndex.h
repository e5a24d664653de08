#pragma once
// One backup index file found by the restore's index search. Kept as a record, never as
// joined text: a job name may hold ";" and blanks at either end.

#include <string>

namespace job {

struct FoundIndex {
    char letter = 0;      // its drive's letter
    std::string fileName; // as the listing reported it
    std::string id;       // job name, "(", stamp, "-", type letter, ")"

    friend bool operator==(const FoundIndex&, const FoundIndex&) = default;
};

} // namespace job
