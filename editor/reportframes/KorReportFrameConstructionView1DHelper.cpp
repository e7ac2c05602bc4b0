/*
 * Turns the one-dimensional construction of the report into view data and adds the drawing to a
 * frame. Layers come from the project helper in their stored order and get colour and index from
 * the project's material references. The side texts start from the direction of the construction
 * and are then replaced by what the assigned interfaces say. Flags, marks and marked range set
 * earlier travel in the same view data, so they must be in place before the drawing is added.
 */
#include "KorReportFrameConstructionView1DHelper.h"

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemConstructionView.h>

#include "KorReportBase.h"

KorReportFrameConstructionView1DHelper::KorReportFrameConstructionView1DHelper(KorReportBase * report,
																			   QTextDocument * textDocument) :
	m_report(report),
	m_textDocument(textDocument)
{
	m_viewData.height = -1.0;
}


QString KorReportFrameConstructionView1DHelper::sideText(const KORVINA::Interface & iface, const QString & currentText) {
	switch (iface.m_type) {
		case KORVINA::Interface::IT_EngineeringIndoor:
			return tr("inside");
		case KORVINA::Interface::IT_EngineeringOutdoor:
			return tr("outside");
		case KORVINA::Interface::IT_Detailed:
			if (iface.m_otherSideType == KORVINA::Interface::OST_SideOutdoor)
				return tr("outside");
			if (iface.m_otherSideType == KORVINA::Interface::OST_SideIndoor)
				return tr("inside");
			// A detailed interface whose other side is neither outdoor nor indoor, ground
			// included, is named by its type.
			return tr("detailed");
		case KORVINA::Interface::IT_External:
			return tr("external");
		default:
			return currentText;
	}
}


void KorReportFrameConstructionView1DHelper::addConstructionView(Panelo::ReportFrameBase * frame, QPaintDevice * device,
																 double width, bool splitAfter)
{
	const KorReportProjectHelper & helper = m_report->projectHelper();
	const KORVINA::Project * project = m_report->project();
	m_viewData.scale = m_report->m_pixelPerMM;
	m_leftInterfaceName = helper.m_leftInterface;
	m_rightInterfaceName = helper.m_rightInterface;

	for (const KorReportProjectHelper::Layer1D & layer : helper.m_layers1D) {
		Panelo::ConstructionLayer drawnLayer;
		drawnLayer.m_width = layer.m_thickness;
		drawnLayer.m_name = QString::fromStdString(layer.m_name);
		// These values hold when there is no project or no reference has the layer's name: the
		// layer is still drawn, in white and with index 0.
		drawnLayer.m_materialIndex = 0;
		drawnLayer.m_color = Qt::white;
		if (project != nullptr) {
			const std::vector<KORVINA::MaterialReference> & references = project->m_materials.m_materials;
			for (std::size_t i = 0; i < references.size(); ++i) {
				if (references[i].m_displayName == layer.m_name) {
					drawnLayer.m_materialIndex = static_cast<int>(i);
					drawnLayer.m_color = QColor::fromRgba(references[i].m_color.toARGB());
					break;
				}
			}
		}
		m_viewData.layers.append(drawnLayer);
	}

	// Any construction type other than Construction1DX is treated as vertical, with the first side
	// at the bottom.
	const bool horizontal = helper.m_constructionType == KorReportProjectHelper::Construction1DX;
	m_viewData.text1 = horizontal ? tr("left") : tr("bottom");
	m_viewData.text2 = horizontal ? tr("right") : tr("top");
	if (project != nullptr) {
		for (const KORVINA::Interface & iface : project->m_conditions.m_interfaces) {
			// The direction text is passed in as the current text, so a ground contact on the
			// first side of a horizontal construction still reads "left".
			if (iface.m_name == m_leftInterfaceName)
				m_viewData.text1 = sideText(iface, m_viewData.text1);
			else if (iface.m_name == m_rightInterfaceName)
				m_viewData.text2 = sideText(iface, m_viewData.text2);
		}
	}

	const double spacing = m_report->m_textProperties.m_h1.descent;
	frame->addItem(new Panelo::ReportFrameItemConstructionView(m_viewData, device, width, horizontal, spacing, 0,
															   splitAfter));
}
