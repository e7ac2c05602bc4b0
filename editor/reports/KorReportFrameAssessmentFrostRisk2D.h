#ifndef KorReportFrameAssessmentFrostRisk2DH
#define KorReportFrameAssessmentFrostRisk2DH

#include <memory>

#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>

#include <PLANO/Sketch2DData.h>

#include "KorReportFrameBase.h"

namespace Panelo {
	class Table;
	class TextFrame;
}
namespace TABLO {
	class GeoFile;
}

class KorReportBase;

/*! The frost-risk check of a 2D construction (frame id 10, sketch 1): grid cells whose frost
	criterion is above 0 at the last output time are joined across shared edges into frost areas,
	listed with bounding rectangle, area and materials and filled in one sketch.
*/
class KorReportFrameAssessmentFrostRisk2D : public KorReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameAssessmentFrostRisk2D)
public:
	/*! One frost area of the grid. */
	struct Area {
		/*! Cells (x index, y index) in the order visited. */
		std::vector<std::pair<int, int> >	m_cells;
		int									m_xMin = 0;
		int									m_xMax = 0;
		int									m_yMin = 0;
		int									m_yMax = 0;
		/*! Sum of the cell areas in m2. */
		double								m_area = 0;
		std::set<std::string>				m_materials;
	};

	/*! Edge-connected areas of the cells with values above 0 (NaN: no value), scanned with x
		outer and y inner; values are indexed [ix*ny + iy], material numbers likewise (-1: none).
		x and y are the grid-line coordinates (nx + 1 and ny + 1 values). */
	static std::vector<Area> frostAreas(int nx, int ny, const std::vector<double> & values,
										const std::vector<int> & materialNumbers, const std::vector<double> & x,
										const std::vector<double> & y, const TABLO::GeoFile & geometry);

	/*! Name of the material at a position of the geometry file's materials table (counted from 0,
		as the solver writes the elements' materials); empty for a position outside the table. */
	static std::string materialName(const TABLO::GeoFile & geometry, int number);

	/*! The report is a KorReportOutput2D. */
	KorReportFrameAssessmentFrostRisk2D(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameAssessmentFrostRisk2D() override;

	/*! Rebuilds the items (earlier ones are dropped) and measures the frame. */
	void update(QPaintDevice * device, double width) override;

	/*! The data of the sketch of the last update (empty without frost area). */
	const PLANO::Sketch2DData & sketchData() const { return m_sketchData; }

private:
	/*! Frost areas from the results; false with the error text on failure. A cut last row is
		named in span or, on failure, in the error text. */
	bool evaluate(std::vector<Area> & areas, std::vector<double> & x, std::vector<double> & y, QString & span,
				  QString & error) const;
	/*! evaluate() without the note on a cut last row, which goes to cutNote. */
	bool evaluateResult(std::vector<Area> & areas, std::vector<double> & x, std::vector<double> & y, QString & span,
						QString & error, QString & cutNote) const;

	KorReportBase *		m_baseReport;
	Panelo::TextFrame *	m_heading;
	Panelo::TextFrame *	m_body;
	Panelo::Table *		m_table;
	Panelo::TextFrame *	m_sketchNote;
	/*! The seconds of the output year the last evaluation judged (see judgedSeconds()). */
	mutable double		m_judgedSeconds = 0;
	/*! Names the span the check judged. */
	std::unique_ptr<Panelo::TextFrame>	m_spanNote;
	/*! Says that the results belong to another project or are older than it. */
	std::unique_ptr<Panelo::TextFrame>	m_resultsNotice;
	PLANO::Sketch2DData	m_sketchData;
};

#endif // KorReportFrameAssessmentFrostRisk2DH
