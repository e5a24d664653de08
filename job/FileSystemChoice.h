#pragma once
// The job's file-system option, shared by the job model and the planner.

namespace job {

enum class FileSystemChoice { Joliet = 0, Udf150 = 1 };

} // namespace job
