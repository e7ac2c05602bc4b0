/*
 * Dialog around the sketch widget with a panel beside it that switches the visibility of item
 * kinds. Data and settings are passed on to the widget, and settings() collects them again from
 * widget, panel and the two report factors kept here. Call setData() before setSettings(): the
 * widget ignores view and chain properties, chains and visibilities as long as it has no scene,
 * and a later setData() creates a new scene to which they must be applied again.
 */
#include <PLANO/Sketch2DDialog.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <PLANO/ConstructionViewSetup2D.h>
#include <PLANO/ItemVisibilityWidget.h>
#include <PLANO/ToolBar.h>
#include <PLANO/Widget2DView.h>

namespace PLANO {

Sketch2DDialog::Sketch2DDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("PLANO__Sketch2DDialog");
	setWindowTitle("Dialog");
	resize(991, 638);
	m_verticalLayout = new QVBoxLayout(this);
	m_toolBar = new ToolBar(this);
	m_toolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
	m_toolBar->setMinimumSize(0, 32);
	m_verticalLayout->addWidget(m_toolBar);
	m_widgetView = new Widget2DView(this);
	m_verticalLayout->addWidget(m_widgetView, 1);
	m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
	m_verticalLayout->addWidget(m_buttonBox);
	connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
	connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

	// the sketch widget brings its own tool bar
	m_toolBar->hide();

	m_visibilityWidget = new ItemVisibilityWidget(this);
	// Starts with the default visibilities and is set before the connection below, so this first
	// value does not reach the view.
	m_visibilityWidget->setVisibilities(SketchViewProperties().m_objectVisibilities);
	connect(m_visibilityWidget, &ItemVisibilityWidget::valueChanged, m_widgetView, &Widget2DView::setVisibilities);
	m_visibilityWidget->setToolTip(tr("Set visibility of the different items of the sketch."));

	// sketch and visibility panel side by side between the tool bar and the buttons
	m_verticalLayout->removeWidget(m_widgetView);
	QWidget * container = new QWidget(this);
	QHBoxLayout * row = new QHBoxLayout(container);
	row->setContentsMargins(0, 0, 0, 0);
	row->setSpacing(8);
	// Moves the view from the dialog into the container; it was taken out of the vertical layout
	// above so that it is not managed twice.
	m_widgetView->setParent(container);
	row->addWidget(m_widgetView, 1);
	row->addWidget(m_visibilityWidget, 0, Qt::AlignTop);
	// Index 1 lies between tool bar and buttons, because the hidden tool bar still occupies index
	// 0 of the layout.
	m_verticalLayout->insertWidget(1, container, 1);
}


Sketch2DDialog::~Sketch2DDialog() = default;


void Sketch2DDialog::setData(const ConstructionViewSetup2D & setup) {
	m_widgetView->setData(setup);
}


// Applies all settings to the widget and the panel. Without a scene in the widget only the area
// styles, the panel state and the report factors are retained.
void Sketch2DDialog::setSettings(const ConstructionViewSettings & settings) {
	m_widgetView->setProperties(settings.m_viewProperties, settings.m_chainProperties);
	m_widgetView->setMeasurementChains(settings.m_measurementChains);
	m_widgetView->setAreaStyles(settings.m_outputStyles, settings.m_sourceStyles, settings.m_initialStyles);
	// The panel would otherwise report its change to the view through valueChanged. The view gets
	// the visibilities once, explicitly, below, even if the panel's state did not change. The
	// former blocking state is restored afterwards.
	const bool blocked = m_visibilityWidget->blockSignals(true);
	m_visibilityWidget->setVisibilities(settings.m_viewProperties.m_objectVisibilities);
	m_visibilityWidget->blockSignals(blocked);
	m_widgetView->setVisibilities(settings.m_viewProperties.m_objectVisibilities);
	// The dialog has no control for the report factors; they are kept so that settings() returns
	// them unchanged.
	m_reportScaleFactor = settings.m_reportScaleFactor;
	m_reportLabelScaleFactor = settings.m_reportLabelScaleFactor;
}


ConstructionViewSettings Sketch2DDialog::settings() const {
	ConstructionViewSettings s;
	// Uses the dialog's own viewProperties(), since the one of the widget does not fill in the
	// visibilities.
	s.m_viewProperties = viewProperties();
	s.m_chainProperties = m_widgetView->measurementChainProperties();
	s.m_measurementChains = m_widgetView->measurementChains();
	s.m_outputStyles = m_widgetView->outputStyles();
	s.m_sourceStyles = m_widgetView->sourceStyles();
	s.m_initialStyles = m_widgetView->initialStyles();
	s.m_reportScaleFactor = m_reportScaleFactor;
	s.m_reportLabelScaleFactor = m_reportLabelScaleFactor;
	return s;
}


// Affects the side panel alone; the tool bar of the sketch widget is shown in either case.
void Sketch2DDialog::setSidePanelVisible(bool visible) {
	m_widgetView->setPanelsVisible(visible, true);
}


std::vector<MeasurementChainInfo> Sketch2DDialog::measurementChains() const {
	return m_widgetView->measurementChains();
}


// Combines colours and grid state from the widget with the visibilities from the panel.
SketchViewProperties Sketch2DDialog::viewProperties() const {
	SketchViewProperties p = m_widgetView->viewProperties();
	p.m_objectVisibilities = m_visibilityWidget->visibilities();
	return p;
}


MeasurementChainProperties Sketch2DDialog::measurementChainProperties() const {
	return m_widgetView->measurementChainProperties();
}

} // namespace PLANO
