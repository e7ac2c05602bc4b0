#ifndef Panelo_ReportDocumentFrameH
#define Panelo_ReportDocumentFrameH

#include <vector>

#include <Panelo/ReportDocumentElement.h>

namespace Panelo {

/*! The elements of one placed visible frame (or piece of a frame). */
struct ReportDocumentFrame {
	/*! The type under which the frame was added to the report. */
	int									frameType = 0;
	/*! Page on which the frame is placed, counted from 1. */
	int									page = 0;
	std::vector<ReportDocumentElement>	elements;
};

} // namespace Panelo

#endif // Panelo_ReportDocumentFrameH
