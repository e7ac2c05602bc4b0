#ifndef KorReportInput2DH
#define KorReportInput2DH

#include <map>
#include <vector>

#include "KorReportBase.h"

namespace Panelo {
	class ReportFrameBase;
}

/*! The input-data report of a 2D construction: the chapters of the 1D report built from the 2D
	frames. It records which sketches each frame draws, so that the sketch page can offer one
	button per sketch. Frame ids are those of KorReportInput1D. */
class KorReportInput2D : public KorReportBase {
	Q_OBJECT
public:
	KorReportInput2D(Panelo::ReportSettingsBase * settings, int fontPointSize);
	~KorReportInput2D() override;

	/*! Describes the project anew and rebuilds all frames and the sketch numbers. */
	void setReportData(const Panelo::ReportData * data) override;
	/*! Drops the frames and the sketch numbers and creates the frames again in chapter order. */
	void initFrames() override;
	/*! Forwards unchanged to Panelo::Report::addFrame. */
	void addFrame(Panelo::ReportFrameBase * frame, int frameType) override;

	/*! The sketch numbers of every frame with at least one sketch, by frame id. */
	const std::map<int, std::vector<int> > & frameSketchNumbers() const { return m_frameSketchNumbers; }

private:
	/*! Adds the frame; a sketch frame learns its id and its sketch numbers are recorded. */
	void addFrameWithSketches(Panelo::ReportFrameBase * frame, int id);

	std::map<int, std::vector<int> >	m_frameSketchNumbers;
};

#endif // KorReportInput2DH
