#ifndef Panelo_ReportFramePlacementH
#define Panelo_ReportFramePlacementH

#include <QRect>

namespace Panelo {

class ReportFrameBase;

/*! One frame, or one piece of a split frame, on one page. */
struct ReportFramePlacement {
	/*! Rectangle on the page in device pixels. */
	QRect				rect;
	/*! Page counted from 1; 0 means not placed (hidden frame). */
	int					page = 0;
	ReportFrameBase *	frame = nullptr;
	int					frameType = 0;
};

} // namespace Panelo

#endif // Panelo_ReportFramePlacementH
