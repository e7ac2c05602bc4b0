/*
 * Builds small projects in memory, lays them out through a report with a replaceable frame, and
 * reads the resulting tables back as text. twoLayerWall() combines the smaller builders for grid,
 * materials, assignments and interfaces. TestReport calls its factory whenever report data are
 * set, so a test chooses the frame and then supplies a project. The free functions are inline
 * because the header is included by several sources.
 */
#ifndef ConstructionReportFixtureH
#define ConstructionReportFixtureH

// Projects, a report and a page for the tests of the construction frames and their helpers.

#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include <KORVINA/Project.h>
#include <Panelo/ReportDocumentElement.h>
#include <Panelo/ReportFrameBase.h>

#include "EditorTestPaths.h"
#include "KorReportBase.h"
#include "KorReportFrameBase.h"
#include "KorReportSettings.h"

namespace ConstructionReportTest {

inline std::string dataFile(const std::string & name) {
	return std::string(KORVINA_EDITOR_TEST_DATA_DIR) + "/rep1a/" + name;
}

// Replaces any earlier steps; the widths are taken as metres without conversion.
inline void setSteps(ZEK::UnitVector & v, const std::vector<double> & widths) {
	v.m_data = widths;
	v.m_unit = ZEK::Unit("m");
}

// Each list gives the element widths along its axis, and z always has one element. { 0.1, 0.1 }
// and { 0.2, 0.2, 0.2 } make a grid of 2 by 3 elements.
inline KORVINA::Project gridProject(const std::vector<double> & x, const std::vector<double> & y) {
	KORVINA::Project p;
	setSteps(p.m_disc.XSteps, x);
	setSteps(p.m_disc.YSteps, y);
	setSteps(p.m_disc.ZSteps, { 1 });
	return p;
}

inline KORVINA::Assignment assignment(KORVINA::Assignment::type_t type, const std::string & reference,
									  unsigned int x1, unsigned int x2, unsigned int y1 = 0, unsigned int y2 = 0,
									  KORVINA::Assignment::location_t location = KORVINA::Assignment::AL_Element)
{
	KORVINA::Assignment a;
	a.m_type = type;
	a.m_location = location;
	a.m_reference = reference;
	// Indices are zero-based and both ends belong to the range: x1 = 2 and x2 = 4 cover three
	// elements. The range takes the lower corner first and then the upper one, unlike the
	// parameter order of this function.
	a.m_range.set(x1, y1, 0, x2, y2, 0);
	return a;
}

// The name is what a material assignment has to use as its reference. The file is only recorded
// here, not read.
inline void addMaterial(KORVINA::Project & p, const std::string & name, const std::string & file,
						const ZEK::Color & color = ZEK::Color(200, 200, 200))
{
	KORVINA::MaterialReference ref;
	ref.m_displayName = name;
	ref.m_filename = ZEK::Path(file);
	ref.m_color = color;
	p.m_materials.m_materials.push_back(ref);
}

// h is in W/m2K and is used by the two engineering types only; for other types it is ignored.
// Indoor and outdoor keep it in different parameters, each set together with its name.
inline KORVINA::Interface makeInterface(const std::string & name, KORVINA::Interface::type_t type, double h = 0) {
	KORVINA::Interface iface;
	iface.m_name = name;
	iface.m_type = type;
	if (type == KORVINA::Interface::IT_EngineeringIndoor) {
		iface.m_climateTypeIndoor = KORVINA::Interface::CTI_IndoorDIN4108_2014;
		iface.m_para[KORVINA::Interface::IP_CustomIndoorHeatTransferCoefficient].set(
			"CustomIndoorHeatTransferCoefficient", h, ZEK::Unit("W/m2K"));
	}
	else if (type == KORVINA::Interface::IT_EngineeringOutdoor) {
		iface.m_climateTypeOutdoor = KORVINA::Interface::CTO_OutdoorDIN4108;
		iface.m_para[KORVINA::Interface::IP_OutdoorHeatTransferCoefficient].set(
			"OutdoorHeatTransferCoefficient", h, ZEK::Unit("W/m2K"));
	}
	return iface;
}

/*! 0.1 m plaster (lambda 0.5) and 0.2 m insulation (lambda 0.04) in five elements along x or y,
	an indoor interface (h 7.69) on the first and an outdoor interface (h 25) on the last side. */
inline KORVINA::Project twoLayerWall(bool alongX = true) {
	// The first two elements make up the plaster, 0.05 + 0.05 = 0.1 m, and the last three the
	// insulation, 0.1 + 0.05 + 0.05 = 0.2 m. The assignments below rely on this split after index
	// 1.
	const std::vector<double> widths = { 0.05, 0.05, 0.1, 0.05, 0.05 };
	KORVINA::Project p = alongX ? gridProject(widths, { 1 }) : gridProject({ 1 }, widths);
	addMaterial(p, "Plaster", dataFile("Plaster_101.m6"), ZEK::Color(160, 80, 40));
	addMaterial(p, "Insulation", dataFile("Insulation_102.m6"), ZEK::Color(240, 224, 0));
	using A = KORVINA::Assignment;
	std::vector<A> & a = p.m_assignments.m_assignments;
	if (alongX) {
		a.push_back(assignment(A::AT_Material, "Plaster", 0, 1));
		a.push_back(assignment(A::AT_Material, "Insulation", 2, 4));
		a.push_back(assignment(A::AT_Interface, "Inside", 0, 0, 0, 0, A::AL_Left));
		a.push_back(assignment(A::AT_Interface, "Outside", 4, 4, 0, 0, A::AL_Right));
	}
	else {
		// The same wall turned: the element indices move to the y arguments, and left and right
		// become bottom and top.
		a.push_back(assignment(A::AT_Material, "Plaster", 0, 0, 0, 1));
		a.push_back(assignment(A::AT_Material, "Insulation", 0, 0, 2, 4));
		a.push_back(assignment(A::AT_Interface, "Inside", 0, 0, 0, 0, A::AL_Bottom));
		a.push_back(assignment(A::AT_Interface, "Outside", 0, 0, 4, 4, A::AL_Top));
	}
	p.m_conditions.m_interfaces.push_back(makeInterface("Inside", KORVINA::Interface::IT_EngineeringIndoor, 7.69));
	p.m_conditions.m_interfaces.push_back(makeInterface("Outside", KORVINA::Interface::IT_EngineeringOutdoor, 25));
	return p;
}

/*! A report whose frames are made by a factory (frame id 4, as the construction frames). */
class TestReport : public KorReportBase {
public:
	typedef std::function<Panelo::ReportFrameBase * (KorReportBase *, QTextDocument *)> Factory;

	// settings must not be null, as its font is read for the base class. Without a factory the
	// report stays without frames.
	TestReport(KorReportSettings * settings, Factory factory = Factory()) :
		KorReportBase(settings, settings->m_reportFont.pointSize()),
		m_factory(factory)
	{}

	void setReportData(const Panelo::ReportData * data) override {
		// The base takes over the project first, so that the factory and its frame find it in the
		// report.
		KorReportBase::setReportData(data);
		initFrames();
	}
	void initFrames() override {
		// Clears even when there is no factory, so repeated report data never pile up frames.
		clearFrames();
		if (!m_factory)
			return;
		Panelo::ReportFrameBase * frame = m_factory(this, m_textDocument);
		addFrame(frame, FRAME_ID);
		// as the 2D reports do: sketch frames learn their id when they are added
		if (auto * sketchFrame = dynamic_cast<KorReportFrameBase *>(frame))
			sketchFrame->setFrameType(FRAME_ID);
	}
	// Null until report data were set, or when there is no factory.
	Panelo::ReportFrameBase * frame() const { return frames().empty() ? nullptr : frames().front().second; }

	static constexpr int FRAME_ID = 4;

private:
	Factory	m_factory;
};

/*! A page-sized image on which frames are laid out. */
inline QImage page() {
	// 3780 dots per metre are about 96 dpi (3780 * 0.0254 = 96.01), so the 900 pixels are about
	// 238 mm wide.
	QImage image(900, 1270, QImage::Format_RGB32);
	image.setDotsPerMeterX(3780);
	image.setDotsPerMeterY(3780);
	return image;
}

const double FRAME_WIDTH = 800;

/*! The cells of the first table element after the text element that contains the heading. */
inline std::vector<std::vector<QString> > tableAfter(const std::vector<Panelo::ReportDocumentElement> & elements,
													  const QString & heading)
{
	// Tables before the heading are passed over, and the heading's own element is never taken as
	// the table. The result is empty when the heading is missing or no table follows it, so check
	// the size before indexing.
	bool found = false;
	for (const Panelo::ReportDocumentElement & e : elements) {
		if (!found) {
			found = e.kind == Panelo::ReportDocumentElement::Text && e.plainText.contains(heading);
			continue;
		}
		if (e.kind != Panelo::ReportDocumentElement::TableKind)
			continue;
		std::vector<std::vector<QString> > cells;
		for (const auto & row : e.table.cells) {
			cells.emplace_back();
			for (const auto & cell : row)
				cells.back().push_back(cell.htmlText);
		}
		return cells;
	}
	return {};
}

} // namespace ConstructionReportTest

#endif // ConstructionReportFixtureH
