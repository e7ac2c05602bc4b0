/*
 * Lets the user refine part of a project's grid and shows the outcome before anything is applied.
 * Each changed input ends in discretize(), which takes fresh copies of the project's steps,
 * assignments and range, runs the KORVINA algorithms on them and then updates the statistics and
 * the preview. The project is only read here; the copies hold the result, and
 * discretizationApplied() tells others that it should be used. execDiscretization() must set mode,
 * direction and range first, because the other methods read them. Coupled widgets, such as stretch
 * slider and field or element count and size, update each other with signals blocked where an echo
 * would overwrite a typed value or repeat the calculation.
 */
#include "KorDiscDialog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <KORVINA/Discretization.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ParameterEdit.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Parameter.h>

#include "KorDiscPreviewWidget.h"
#include "KorProjectHandler.h"
#include "KorGridLimits.h"

namespace {

/*! More elements in x times y than this make the grid too fine to handle. */
const double MAX_ELEMENTS_XY = 200000;

/*! Sum of steps[first..last]; 0 for an empty interval or indices outside the steps. */
double stepSum(const std::vector<double> & steps, unsigned int first, unsigned int last) {
	double sum = 0;
	// The test against steps.size() also ends the loop when last is the largest unsigned value,
	// for which i <= last always holds. Steps 0.1, 0.2, 0.3 with first 1 and last 2 give 0.5.
	for (unsigned int i = first; i <= last && i < steps.size(); ++i)
		sum += steps[i];
	return sum;
}

/*! Smallest and largest of steps[first..last]; largest double and 0 for an empty interval. */
void stepMinMax(const std::vector<double> & steps, unsigned int first, unsigned int last,
	double & smallest, double & largest)
{
	// With these start values the first positive step replaces both limits, so no special case is
	// needed for it.
	smallest = std::numeric_limits<double>::max();
	largest = 0;
	for (unsigned int i = first; i <= last && i < steps.size(); ++i) {
		smallest = std::min(smallest, steps[i]);
		largest = std::max(largest, steps[i]);
	}
}

// Limits are inclusive: left == right is one column and not empty. One inverted axis is enough to
// make the whole range empty.
bool isEmpty(const KORVINA::Range & r) {
	return r.m_right < r.m_left || r.m_top < r.m_bottom || r.m_front < r.m_back;
}

// Writes the fewest digits that still read back as the same double, with the decimal sign of the
// default locale (the L in %L1).
QString shortest(double v) {
	return QString("%L1").arg(v, 0, 'g', QLocale::FloatingPointShortest);
}

} // namespace


/*! The widgets of the grid generation dialog. */
class KorDiscDialogForm {
public:
	// The pointers below have no value until this has run, so it must be called before any of them
	// is used. The widgets belong to their Qt parents; the form itself deletes none of them.
	void setupUi(KorDiscDialog * dialog);

	// Page 0 holds the clustering options for one direction, page 1 the direction boxes of the
	// automatic mode.
	QStackedWidget *		stackedWidget;
	QGroupBox *				groupBoxManualDisc;
	QLineEdit *				lineEditGridDistance;
	QRadioButton *			radioButtonVariable;
	// First end of the range: the left one for columns, the top one for rows. execDiscretization()
	// sets the text, and discretize() swaps the sides for rows.
	QCheckBox *				checkBoxLeft;
	QCheckBox *				checkBoxRight;
	QRadioButton *			radioButtonEquidistant;
	QLabel *				labelEquiElementCount;
	// Tied to lineEditEquiElementSize: count times size is the length of the requested range.
	// discretize() reads only the size.
	QSpinBox *				spinBoxEquiElementCount;
	QLabel *				labelEquiElementSize;
	Panelo::ParameterEdit *	lineEditEquiElementSize;
	QComboBox *				comboBoxEquiUnit;
	QCheckBox *				checkBoxXDir;
	QCheckBox *				checkBoxYDir;
	QCheckBox *				checkBoxZDir;
	QGroupBox *				groupBoxVariableGridOptions;
	// The constructor unchecks and hides this box; while it stays unchecked, discretize() asks for
	// the numeric stretch.
	QCheckBox *				checkBoxAnalyticalStretchFunction;
	Panelo::ParameterEdit *	lineEditMinWidth;
	QComboBox *				comboBoxMinWidthUnit;
	Panelo::ParameterEdit *	lineEditMaxWidth;
	QComboBox *				comboBoxMaxWidthUnit;
	// Positions 0 to 100 stand for stretch factors 1 to 4. lineEditDetail holds the value that
	// counts and may go beyond 4.
	QSlider *				horizontalSliderDetail;
	Panelo::ValidatingLineEdit *	lineEditDetail;
	QLabel *				labelErrorText;
	QDialogButtonBox *		buttonBox;
	QLineEdit *				lineEditGridCount;
	QLineEdit *				lineEditGridMinDim;
	QLineEdit *				lineEditGridMaxDim;
	KorDiscPreviewWidget *	widgetDiscPreview;
};


namespace {

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression. The names matter: connectSlotsByName() finds the on_<name>_<signal> slots by them,
// so a renamed widget loses its slot without a compile error.
template <typename T>
T * named(T * w, const char * name) {
	w->setObjectName(name);
	return w;
}

QLineEdit * statisticsEdit(QWidget * parent, const char * name) {
	QLineEdit * e = named(new QLineEdit(parent), name);
	e->setReadOnly(true);
	e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
	e->setMinimumWidth(140);
	return e;
}

} // namespace


// Builds the widgets only; signals are connected later by the constructor, so the values set here
// trigger no calculation.
void KorDiscDialogForm::setupUi(KorDiscDialog * dialog) {
	dialog->setObjectName("KorDiscDialog");
	dialog->setWindowTitle(KorDiscDialog::tr("Automatic grid generation"));
	QGridLayout * grid = named(new QGridLayout(dialog), "gridLayout");
	grid->setColumnStretch(1, 1);

	// left part, row 0: clustering and automatic pages
	stackedWidget = named(new QStackedWidget(dialog), "stackedWidget");
	// Created without a parent; stackedWidget takes ownership when the page is added to it.
	QWidget * pageDisc = named(new QWidget, "pageDisc");
	QVBoxLayout * pageDiscLayout = new QVBoxLayout(pageDisc);
	pageDiscLayout->setContentsMargins(0, 0, 0, 0);
	groupBoxManualDisc = named(new QGroupBox(KorDiscDialog::tr("Grid Clustering Options"), pageDisc), "groupBoxManualDisc");
	pageDiscLayout->addWidget(groupBoxManualDisc);
	QGridLayout * manual = new QGridLayout(groupBoxManualDisc);
	manual->addWidget(named(new QLabel(KorDiscDialog::tr("Distance to discretize:"), groupBoxManualDisc), "label_3"), 0, 0);
	lineEditGridDistance = named(new QLineEdit(groupBoxManualDisc), "lineEditGridDistance");
	lineEditGridDistance->setReadOnly(true);
	manual->addWidget(lineEditGridDistance, 0, 1, 1, 2);
	// Both radio buttons have the same parent and therefore exclude each other. Checking the
	// equidistant one unchecks this one, so the toggled slot of this button covers both changes.
	radioButtonVariable = named(new QRadioButton(KorDiscDialog::tr("Variable Grid"), groupBoxManualDisc), "radioButtonVariable");
	radioButtonVariable->setChecked(true);
	manual->addWidget(radioButtonVariable, 1, 0, 1, 3);
	checkBoxLeft = named(new QCheckBox(KorDiscDialog::tr("Left"), groupBoxManualDisc), "checkBoxLeft");
	checkBoxLeft->setChecked(true);
	manual->addWidget(checkBoxLeft, 2, 1);
	checkBoxRight = named(new QCheckBox(KorDiscDialog::tr("Right"), groupBoxManualDisc), "checkBoxRight");
	checkBoxRight->setChecked(true);
	manual->addWidget(checkBoxRight, 2, 2);
	radioButtonEquidistant = named(new QRadioButton(KorDiscDialog::tr("Equidistant Grid"), groupBoxManualDisc), "radioButtonEquidistant");
	manual->addWidget(radioButtonEquidistant, 3, 0, 1, 3);
	labelEquiElementCount = named(new QLabel(KorDiscDialog::tr("Element count:"), groupBoxManualDisc), "labelEquiElementCount");
	manual->addWidget(labelEquiElementCount, 4, 0);
	spinBoxEquiElementCount = named(new QSpinBox(groupBoxManualDisc), "spinBoxEquiElementCount");
	// The lower limit of 1 keeps the count usable as a divisor.
	spinBoxEquiElementCount->setRange(1, 100000);
	manual->addWidget(spinBoxEquiElementCount, 4, 1, 1, 2);
	labelEquiElementSize = named(new QLabel(KorDiscDialog::tr("Element size:"), groupBoxManualDisc), "labelEquiElementSize");
	manual->addWidget(labelEquiElementSize, 5, 0);
	lineEditEquiElementSize = named(new Panelo::ParameterEdit(groupBoxManualDisc), "lineEditEquiElementSize");
	manual->addWidget(lineEditEquiElementSize, 5, 1);
	comboBoxEquiUnit = named(new QComboBox(groupBoxManualDisc), "comboBoxEquiUnit");
	manual->addWidget(comboBoxEquiUnit, 5, 2);
	// The order of the two addWidget() calls gives the pages the indices 0 and 1 that
	// execDiscretization() selects.
	stackedWidget->addWidget(pageDisc);

	QWidget * pageAutoDisc = named(new QWidget, "pageAutoDisc");
	QVBoxLayout * pageAutoLayout = new QVBoxLayout(pageAutoDisc);
	pageAutoLayout->setContentsMargins(0, 0, 0, 0);
	QGroupBox * groupBoxAutoDisc = named(new QGroupBox(KorDiscDialog::tr("Auto-Discretization Options"), pageAutoDisc), "groupBoxAutoDisc");
	pageAutoLayout->addWidget(groupBoxAutoDisc);
	QVBoxLayout * autoLayout = new QVBoxLayout(groupBoxAutoDisc);
	checkBoxXDir = named(new QCheckBox(KorDiscDialog::tr("X-Direction"), groupBoxAutoDisc), "checkBoxXDir");
	checkBoxYDir = named(new QCheckBox(KorDiscDialog::tr("Y-Direction"), groupBoxAutoDisc), "checkBoxYDir");
	checkBoxZDir = named(new QCheckBox(KorDiscDialog::tr("Z-Direction (only for 3D grids)"), groupBoxAutoDisc), "checkBoxZDir");
	autoLayout->addWidget(checkBoxXDir);
	autoLayout->addWidget(checkBoxYDir);
	autoLayout->addWidget(checkBoxZDir);
	autoLayout->addStretch(1);
	stackedWidget->addWidget(pageAutoDisc);
	grid->addWidget(stackedWidget, 0, 0);

	// row 1: options of the variable grid
	groupBoxVariableGridOptions = named(new QGroupBox(KorDiscDialog::tr("Variable Grid Options"), dialog), "groupBoxVariableGridOptions");
	QGridLayout * variable = new QGridLayout(groupBoxVariableGridOptions);
	checkBoxAnalyticalStretchFunction = named(new QCheckBox(KorDiscDialog::tr("Use analytical stretch function"),
		groupBoxVariableGridOptions), "checkBoxAnalyticalStretchFunction");
	variable->addWidget(checkBoxAnalyticalStretchFunction, 0, 0, 1, 3);
	variable->addWidget(named(new QLabel(KorDiscDialog::tr("Minimum element size:"), groupBoxVariableGridOptions), "label"), 1, 0);
	lineEditMinWidth = named(new Panelo::ParameterEdit(groupBoxVariableGridOptions), "lineEditMinWidth");
	variable->addWidget(lineEditMinWidth, 1, 1);
	comboBoxMinWidthUnit = named(new QComboBox(groupBoxVariableGridOptions), "comboBoxMinWidthUnit");
	variable->addWidget(comboBoxMinWidthUnit, 1, 2);
	variable->addWidget(named(new QLabel(KorDiscDialog::tr("Maximum element size:"), groupBoxVariableGridOptions), "label_4"), 2, 0);
	lineEditMaxWidth = named(new Panelo::ParameterEdit(groupBoxVariableGridOptions), "lineEditMaxWidth");
	variable->addWidget(lineEditMaxWidth, 2, 1);
	comboBoxMaxWidthUnit = named(new QComboBox(groupBoxVariableGridOptions), "comboBoxMaxWidthUnit");
	variable->addWidget(comboBoxMaxWidthUnit, 2, 2);
	variable->addWidget(named(new QLabel(KorDiscDialog::tr("Stretch factor:"), groupBoxVariableGridOptions), "label_2"), 3, 0);
	horizontalSliderDetail = named(new QSlider(Qt::Horizontal, groupBoxVariableGridOptions), "horizontalSliderDetail");
	horizontalSliderDetail->setRange(0, 100);
	horizontalSliderDetail->setPageStep(10);
	variable->addWidget(horizontalSliderDetail, 3, 1);
	lineEditDetail = named(new Panelo::ValidatingLineEdit(groupBoxVariableGridOptions), "lineEditDetail");
	variable->addWidget(lineEditDetail, 3, 2);
	grid->addWidget(groupBoxVariableGridOptions, 1, 0);

	// rows 2 and 3: spacer and error label
	grid->addItem(new QSpacerItem(20, 33, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
	// The text is a filler: the constructor's first discretize() call clears it through
	// checkInput() before the dialog is shown.
	labelErrorText = named(new QLabel(KorDiscDialog::tr("Error label"), dialog), "labelErrorText");
	labelErrorText->setWordWrap(true);
	QPalette pal = labelErrorText->palette();
	pal.setColor(QPalette::Active, QPalette::WindowText, QColor(207, 34, 16));
	pal.setColor(QPalette::Inactive, QPalette::WindowText, QColor(207, 34, 16));
	pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(159, 158, 158));
	labelErrorText->setPalette(pal);
	grid->addWidget(labelErrorText, 3, 0);

	// right part: statistics and preview
	QVBoxLayout * right = new QVBoxLayout;
	QGroupBox * groupBox_2 = named(new QGroupBox(KorDiscDialog::tr("Grid statistics"), dialog), "groupBox_2");
	QGridLayout * stats = new QGridLayout(groupBox_2);
	stats->addWidget(named(new QLabel(KorDiscDialog::tr("Grid elements (total/used):"), groupBox_2), "label_5"), 0, 0);
	lineEditGridCount = statisticsEdit(groupBox_2, "lineEditGridCount");
	stats->addWidget(lineEditGridCount, 0, 1);
	stats->addWidget(named(new QLabel(KorDiscDialog::tr("Smallest grid dimension in [m] (x/y/z):"), groupBox_2), "label_6"), 1, 0);
	lineEditGridMinDim = statisticsEdit(groupBox_2, "lineEditGridMinDim");
	stats->addWidget(lineEditGridMinDim, 1, 1);
	stats->addWidget(named(new QLabel(KorDiscDialog::tr("Largest grid dimension in [m] (x/y/z):"), groupBox_2), "label_7"), 2, 0);
	lineEditGridMaxDim = statisticsEdit(groupBox_2, "lineEditGridMaxDim");
	stats->addWidget(lineEditGridMaxDim, 2, 1);
	right->addWidget(groupBox_2);
	QGroupBox * groupBox_3 = named(new QGroupBox(KorDiscDialog::tr("Grid Preview"), dialog), "groupBox_3");
	QVBoxLayout * previewLayout = new QVBoxLayout(groupBox_3);
	widgetDiscPreview = named(new KorDiscPreviewWidget(groupBox_3), "widgetDiscPreview");
	widgetDiscPreview->setMinimumSize(100, 100);
	previewLayout->addWidget(widgetDiscPreview);
	right->addWidget(groupBox_3, 1);
	grid->addLayout(right, 0, 1, 4, 1);

	buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, dialog), "buttonBox");
	grid->addWidget(buttonBox, 4, 0, 1, 2);

	// setTabOrder() links one pair at a time, so the array is walked from the second entry, each
	// linked to its predecessor. This has to come after all widgets are in the dialog, as both of
	// a pair must share one window.
	QWidget * order[] = { lineEditGridDistance, radioButtonVariable, checkBoxLeft, checkBoxRight, radioButtonEquidistant,
		spinBoxEquiElementCount, lineEditEquiElementSize, comboBoxEquiUnit, checkBoxXDir, checkBoxYDir, checkBoxZDir,
		checkBoxAnalyticalStretchFunction, lineEditMinWidth, comboBoxMinWidthUnit, lineEditMaxWidth, comboBoxMaxWidthUnit,
		horizontalSliderDetail, lineEditDetail, lineEditGridCount, lineEditGridMinDim, lineEditGridMaxDim };
	for (std::size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
		QWidget::setTabOrder(order[i - 1], order[i]);
}


KorDiscDialog::KorDiscDialog(QWidget * parent) :
	QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
	m_ui(new KorDiscDialogForm)
{
	m_requestedRange.set(std::numeric_limits<unsigned int>::max(), std::numeric_limits<unsigned int>::max(),
		std::numeric_limits<unsigned int>::max(), 0, 0, 0);
	m_workingRange.set(0, 0, 0, 0, 0, 0);
	m_ui->setupUi(this);
	connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &KorDiscDialog::accept);
	connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &KorDiscDialog::reject);
	// The Apply button triggers neither accepted nor rejected of the button box, so its click
	// needs a connection of its own.
	connect(m_ui->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked,
		this, &KorDiscDialog::onDiscretizationApplied);
	m_ui->widgetDiscPreview->setDiscDialog(this);

	const double maxNumber = KorGridLimits::MAX_LENGTH_NUMBER;
	m_ui->lineEditEquiElementSize->setup(m_ui->comboBoxEquiUnit, ZEK::Unit("m"), 0, maxNumber,
		tr("Size to be used for elements must be > 0 and smaller than 1/3 of selected range."), false, false);
	m_ui->lineEditEquiElementSize->setFromParameterInUnit(ZEK::Parameter("StepSize", 1, ZEK::Unit("mm")), ZEK::Unit("mm"));
	m_ui->lineEditMinWidth->setup(m_ui->comboBoxMinWidthUnit, ZEK::Unit("m"), 0, maxNumber,
		tr("Minimum grid dimension must be larger than 0."), false, false);
	m_ui->lineEditMinWidth->setFromParameterInUnit(ZEK::Parameter("MinStepSize", 1, ZEK::Unit("mm")), ZEK::Unit("mm"));
	m_ui->lineEditMaxWidth->setup(m_ui->comboBoxMaxWidthUnit, ZEK::Unit("m"), 0, maxNumber,
		tr("Maximum grid dimension must be larger than 0."), false, false);
	m_ui->lineEditMaxWidth->setFromParameterInUnit(ZEK::Parameter("MaxStepSize", 50, ZEK::Unit("mm")), ZEK::Unit("mm"));
	m_ui->lineEditDetail->setup(1, maxNumber, tr("Stretch factor must be larger than 1."), false, false);
	m_ui->lineEditDetail->setValue(1.3);
	m_ui->horizontalSliderDetail->blockSignals(true);
	// Inverse of the formula in on_horizontalSliderDetail_valueChanged(): 100 * 0.3 / 3 gives
	// position 10. The cast cuts off decimals, and the added 1e-9 stops a result a hair below 10
	// from becoming 9.
	m_ui->horizontalSliderDetail->setValue(static_cast<int>(m_ui->horizontalSliderDetail->maximum() * (1.3 - 1) / 3 + 1e-9));
	m_ui->horizontalSliderDetail->blockSignals(false);

	// Comes after the start values are set, so that setting them does not run the slots.
	QMetaObject::connectSlotsByName(this);
	// The button was already checked in setupUi(), before its slot was connected, so the slot is
	// called by hand to bring the enabled states in line.
	on_radioButtonVariable_toggled(true);
	m_ui->checkBoxAnalyticalStretchFunction->setChecked(false);
	m_ui->checkBoxAnalyticalStretchFunction->setVisible(false);
}


KorDiscDialog::~KorDiscDialog() = default;


// The three members come first, since directionFlags(), rangeLength() and restoreWorkingCopies()
// depend on them. The dialog is then filled, placed and given a first preview before it runs; the
// result is that of the dialog. The automatic branch needs a valid project, as it reads the grid
// without a check.
int KorDiscDialog::execDiscretization(bool automatic, int direction, const KORVINA::Range & range) {
	m_automatic = automatic;
	m_direction = direction;
	m_requestedRange = range;
	if (m_automatic) {
		m_ui->stackedWidget->setCurrentIndex(1);
		const KORVINA::Disc & disc = KorProjectHandler::instance()->project().m_disc;
		// A direction with a single cell starts unchecked. If that leaves no direction at all, x
		// is checked below, so the algorithms get at least one.
		m_ui->checkBoxXDir->setChecked(disc.XSteps.m_data.size() != 1);
		m_ui->checkBoxYDir->setChecked(disc.YSteps.m_data.size() != 1);
		const bool is3D = disc.geometry() == KORVINA::Disc::GT_3D;
		m_ui->checkBoxZDir->setEnabled(is3D);
		m_ui->checkBoxZDir->setChecked(is3D && disc.ZSteps.m_data.size() != 1);
		if (!m_ui->checkBoxXDir->isChecked() && !m_ui->checkBoxYDir->isChecked() && !m_ui->checkBoxZDir->isChecked())
			m_ui->checkBoxXDir->setChecked(true);
		m_ui->lineEditGridDistance->clear();
		// An earlier manual use may have left the group disabled by the equidistant choice, but
		// the automatic mode needs its fields.
		m_ui->groupBoxVariableGridOptions->setEnabled(true);
	}
	else {
		m_ui->stackedWidget->setCurrentIndex(0);
		m_ui->checkBoxLeft->setText(m_direction == 1 ? tr("Left") : tr("Top"));
		m_ui->checkBoxRight->setText(m_direction == 1 ? tr("Right") : tr("Bottom"));
		// A changed count runs on_spinBoxEquiElementCount_valueChanged(), which also sets the
		// size. Setting 3 again would emit nothing, so the size is then set directly: a range of
		// 0.6 m gives 0.2 m.
		if (m_ui->spinBoxEquiElementCount->value() != 3)
			m_ui->spinBoxEquiElementCount->setValue(3);
		else
			// the element size belongs to the new range (the old size would give another count)
			showEquiElementSize(rangeLength() / 3);
		m_ui->lineEditGridDistance->setText(tr("%L1 m").arg(rangeLength(), 0, 'g', QLocale::FloatingPointShortest));
	}
	placeOnScreen();
	discretize();
	return Panelo::Dialogs::exec(*this);
}


// Looks for a screen in the order dialog, parent, primary screen, and leaves size and position
// alone if there is none.
void KorDiscDialog::placeOnScreen() {
	QScreen * screen = this->screen();
	if (screen == nullptr && parentWidget() != nullptr)
		screen = parentWidget()->screen();
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen == nullptr)
		return;
	const QRect avail = screen->availableGeometry();
	// Two thirds of the free area, but not below what the layout needs: 1920 x 1040 gives 1280 x
	// 693.
	QSize size(avail.width() * 2 / 3, avail.height() * 2 / 3);
	size = size.expandedTo(minimumSizeHint());
	resize(size);
	move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
}


// Builds the bit mask for the algorithms: 1 for x, 2 for y, 4 for z, so x and z together are 5. In
// manual mode the check boxes are ignored and exactly one bit is set, x for direction 1 and y
// otherwise.
int KorDiscDialog::directionFlags() const {
	if (!m_automatic)
		return m_direction == 1 ? 1 : 2;
	int flags = 0;
	if (m_ui->checkBoxXDir->isChecked())
		flags |= 1;
	if (m_ui->checkBoxYDir->isChecked())
		flags |= 2;
	if (m_ui->checkBoxZDir->isChecked())
		flags |= 4;
	return flags;
}


// Length in m of the requested range along the manual direction. It is taken from the project's
// steps and not from the working copies, so it stays the same however often the preview has
// refined them. Without a valid project it is 0, which callers must expect before dividing by a
// size derived from it.
double KorDiscDialog::rangeLength() const {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return 0;
	const KORVINA::Disc & disc = handler->project().m_disc;
	if (m_direction == 1)
		return stepSum(disc.XSteps.m_data, m_requestedRange.m_left, m_requestedRange.m_right);
	return stepSum(disc.YSteps.m_data, m_requestedRange.m_bottom, m_requestedRange.m_top);
}


// Puts steps, assignments and range back together, because the range's indices fit only the grid
// they were made for. The project must be valid; this is not checked here.
void KorDiscDialog::restoreWorkingCopies() {
	const KORVINA::Project & project = KorProjectHandler::instance()->project();
	m_disc = project.m_disc;
	m_assignments = project.m_assignments.m_assignments;
	m_workingRange = m_requestedRange;
}


// Starts from the project each time, so successive previews do not add up. Invalid input or a
// missing project ends the call early and leaves the last copies and preview in place. If the
// algorithms fail or the grid becomes too fine, the copies return to the project's state and the
// label gives the reason; statistics and preview are then refreshed from that state.
void KorDiscDialog::discretize() {
	const char * const FUNC_ID = "[KorDiscDialog::discretize]";
	if (!checkInput(true))
		return;
	const KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return;
	const KORVINA::Project & project = handler->project();
	restoreWorkingCopies();
	const int flags = directionFlags();

	// In equidistant mode checkInput() has not tested these fields; their values are not used in
	// that branch.
	const double minSize = m_ui->lineEditMinWidth->toParameter("MinStepSize").value;
	const double maxSize = m_ui->lineEditMaxWidth->toParameter("MaxStepSize").value;
	double stretch = 0;
	m_ui->lineEditDetail->parseValue(stretch);
	const bool numericStretch = !m_ui->checkBoxAnalyticalStretchFunction->isChecked();

	KORVINA::Discretization::AssignmentGrid grid;
	try {
		KORVINA::Discretization::updateDiscAssignmentGrid(m_disc.XSteps.m_data.size(), m_disc.YSteps.m_data.size(),
			m_disc.ZSteps.m_data.size(), m_assignments, project.m_materials.m_materials, grid);
		KORVINA::Disc::removeDiscretization(grid, m_disc.XSteps.m_data, m_disc.YSteps.m_data, m_disc.ZSteps.m_data,
			m_assignments, flags, m_workingRange);
		// Built a second time because removing the old discretization can change the number of
		// steps and the assignments, and autoDisc() needs a grid that matches them.
		KORVINA::Discretization::updateDiscAssignmentGrid(m_disc.XSteps.m_data.size(), m_disc.YSteps.m_data.size(),
			m_disc.ZSteps.m_data.size(), m_assignments, project.m_materials.m_materials, grid);

		if (m_automatic) {
			KORVINA::Disc::autoDisc(grid, m_disc.XSteps.m_data, m_disc.YSteps.m_data, m_disc.ZSteps.m_data,
				m_assignments, flags, m_workingRange, minSize, maxSize, stretch, numericStretch);
			// One column and one row left after autoDisc() counts as "nothing was refined"; the
			// copies are reset, since the old discretization has already been removed from them.
			if (m_workingRange.m_right == m_workingRange.m_left && m_workingRange.m_top == m_workingRange.m_bottom) {
				m_ui->labelErrorText->setText(tr("Either material assignments are missing or no definitions/interfaces "
					"are assigned. Consequently, the grid will not be clustered anywhere. Auto-discretization is not possible."));
				restoreWorkingCopies();
			}
		}
		else if (m_ui->radioButtonVariable->isChecked()) {
			// Bit 1 stands for the lower index end, bit 2 for the higher one, 3 for both. For
			// rows, only "Top" checked first gives 1 and is turned into 3 - 1 = 2. The click slots
			// of the two boxes keep at least one checked, so the start value 2 means "second box
			// only".
			int sides = 2;
			if (m_ui->checkBoxLeft->isChecked() && m_ui->checkBoxRight->isChecked())
				sides = 3;
			else if (m_ui->checkBoxLeft->isChecked())
				sides = 1;
			// rows: the first box is the top (higher index) end
			if (m_direction == 2 && sides != 3)
				sides = 3 - sides;
			KORVINA::Disc::discretizeRange(m_disc.XSteps.m_data, m_disc.YSteps.m_data, m_disc.ZSteps.m_data,
				m_assignments, flags, m_workingRange, false, sides, minSize, maxSize, stretch, numericStretch);
		}
		else {
			// The size is all that counts here; sides, maximum and stretch are passed as 0.
			const double elementSize = m_ui->lineEditEquiElementSize->toParameter("StepSize").value;
			KORVINA::Disc::discretizeRange(m_disc.XSteps.m_data, m_disc.YSteps.m_data, m_disc.ZSteps.m_data,
				m_assignments, flags, m_workingRange, true, 0, elementSize, 0, 0, false);
		}
	}
	catch (ZEK::Exception & ex) {
		// An exception can leave steps and assignments half changed, so they are taken afresh from
		// the project.
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, 2);
		restoreWorkingCopies();
		m_ui->labelErrorText->setText(tr("The discretization algorithms failed for the selected input values, most likely "
			"because the minimum grid size was selected too large. Please adjust the parameters!"));
	}

	// Multiplied as double, so large counts cannot overflow. Layers in z are not counted: 500 x
	// 400 is exactly 200000 and passes, 501 x 400 is refused.
	if (static_cast<double>(m_disc.XSteps.m_data.size()) * m_disc.YSteps.m_data.size() > MAX_ELEMENTS_XY) {
		restoreWorkingCopies();
		m_ui->labelErrorText->setText(tr("The resulting grid would be too fine (memory consumption too large). "
			"Discretization is not possible with the current settings."));
	}
	updateStatistics();
	m_ui->widgetDiscPreview->update();
}


// Works on the copies, so it must follow every change to them. The element counts cover the whole
// grid, while the smallest and largest steps cover only m_workingRange. A cell counts as used if
// it has a material. The project must be valid.
void KorDiscDialog::updateStatistics() {
	const std::vector<double> & xs = m_disc.XSteps.m_data;
	const std::vector<double> & ys = m_disc.YSteps.m_data;
	const std::vector<double> & zs = m_disc.ZSteps.m_data;
	unsigned int used = 0;
	try {
		KORVINA::Discretization::AssignmentGrid grid;
		KORVINA::Discretization::updateDiscAssignmentGrid(xs.size(), ys.size(), zs.size(), m_assignments,
			KorProjectHandler::instance()->project().m_materials.m_materials, grid);
		for (unsigned int k = 0; k < zs.size(); ++k)
			for (unsigned int j = 0; j < ys.size(); ++j)
				for (unsigned int i = 0; i < xs.size(); ++i)
					if (grid.at(i, j, k).m_material != nullptr)
						++used;
	}
	catch (ZEK::Exception & ex) {
		// the count stays at the cells counted so far
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[KorDiscDialog::updateStatistics]", 2);
	}
	double minX, maxX, minY, maxY, minZ, maxZ;
	stepMinMax(xs, m_workingRange.m_left, m_workingRange.m_right, minX, maxX);
	stepMinMax(ys, m_workingRange.m_bottom, m_workingRange.m_top, minY, maxY);
	stepMinMax(zs, m_workingRange.m_back, m_workingRange.m_front, minZ, maxZ);
	// The cast comes before the first product, so the whole multiplication is done in the wide
	// type.
	const unsigned long long total = static_cast<unsigned long long>(xs.size()) * ys.size() * zs.size();
	m_ui->lineEditGridCount->setText(QString("%1/%2").arg(total).arg(used));
	m_ui->lineEditGridMinDim->setText(QString("%1/%2/%3").arg(shortest(minX), shortest(minY), shortest(minZ)));
	m_ui->lineEditGridMaxDim->setText(QString("%1/%2/%3").arg(shortest(maxX), shortest(maxY), shortest(maxZ)));
}


// Returns false in both cases, so checkInput() can hand the result straight on. For the live
// preview the text goes to the label and the focus stays where the user is working; for OK and
// Apply a message box appears and the faulty field gets the focus.
bool KorDiscDialog::inputError(bool showInLabel, const QString & text, QWidget * edit) {
	if (showInLabel) {
		m_ui->labelErrorText->setText(text);
		return false;
	}
	Panelo::Dialogs::critical(this, tr("Invalid input"), text);
	if (QLineEdit * lineEdit = qobject_cast<QLineEdit*>(edit))
		lineEdit->selectAll();
	edit->setFocus();
	return false;
}


// Clears the old error first, so a successful check also removes the message. An empty range fails
// silently, which keeps discretize() from working without a real request. Fields are tested for
// validity before their values are compared.
bool KorDiscDialog::checkInput(bool showInLabel) {
	m_ui->labelErrorText->clear();
	if (isEmpty(m_requestedRange))
		return false;
	// The automatic mode skips this test, as the radio button may still be set to equidistant from
	// an earlier manual use. An equidistant grid needs neither limits nor stretch, so those stay
	// unchecked.
	if (!m_automatic && m_ui->radioButtonEquidistant->isChecked()) {
		if (!m_ui->lineEditEquiElementSize->isValid())
			return inputError(showInLabel, tr("Invalid input for equidistant element size."), m_ui->lineEditEquiElementSize);
		return true;
	}
	if (!m_ui->lineEditMinWidth->isValid())
		return inputError(showInLabel, tr("Invalid input for minimum grid dimension."), m_ui->lineEditMinWidth);
	if (!m_ui->lineEditMaxWidth->isValid())
		return inputError(showInLabel, tr("Invalid input for maximum grid dimension."), m_ui->lineEditMaxWidth);
	// The values are compared independently of the units shown: 1 mm against 5 cm is 0.001 against
	// 0.05. Equal sizes are refused too.
	if (m_ui->lineEditMinWidth->toParameter("MinStepSize").value >= m_ui->lineEditMaxWidth->toParameter("MaxStepSize").value)
		return inputError(showInLabel, tr("Maximum grid dimension must be larger than minimum grid dimension."),
			m_ui->lineEditMaxWidth);
	if (!m_ui->lineEditDetail->isValid())
		return inputError(showInLabel, tr("Invalid input for stretch factor."), m_ui->lineEditDetail);
	return true;
}


void KorDiscDialog::accept() {
	if (checkInput(false))
		QDialog::accept();
}


// The value is always in m, and the unit only decides how it is shown: 0.2 appears as 200 if mm is
// selected. The user's choice of unit is thus kept.
void KorDiscDialog::showEquiElementSize(double sizeInM) {
	ZEK::Parameter p;
	p.name = "StepSize";
	p.value = sizeInM;
	p.IO_unit = m_ui->lineEditEquiElementSize->currentUnit();
	m_ui->lineEditEquiElementSize->setFromParameterInUnit(p, p.IO_unit);
}


// Unchecking the last direction checks y instead, so the flags never become 0 by a click.
// setChecked() emits no clicked signal, so the other slot does not run as well.
void KorDiscDialog::on_checkBoxXDir_clicked() {
	if (directionFlags() == 0)
		m_ui->checkBoxYDir->setChecked(true);
	discretize();
}


void KorDiscDialog::on_checkBoxYDir_clicked() {
	if (directionFlags() == 0)
		m_ui->checkBoxXDir->setChecked(true);
	discretize();
}


// Shares the rule of the y box: if no direction is left, x is checked.
void KorDiscDialog::on_checkBoxZDir_clicked() {
	on_checkBoxYDir_clicked();
}


// Position 10 gives 10 * 3 / 100 + 1 = 1.300, position 100 gives 4.000. The text has to be set
// before discretize(), which reads the factor from the field and not from the slider.
void KorDiscDialog::on_horizontalSliderDetail_valueChanged(int value) {
	const double stretch = value * 3.0 / m_ui->horizontalSliderDetail->maximum() + 1;
	m_ui->lineEditDetail->setText(QString("%L1").arg(stretch, 0, 'f', 3));
	discretize();
}


void KorDiscDialog::on_lineEditMinWidth_editingFinished() {
	discretize();
}


void KorDiscDialog::on_lineEditMaxWidth_editingFinished() {
	discretize();
}


void KorDiscDialog::on_lineEditDetail_editingFinished() {
	if (!m_ui->lineEditDetail->isValid()) {
		checkInput(true);
		return;
	}
	double x = 0;
	m_ui->lineEditDetail->parseValue(x);
	QSlider * slider = m_ui->horizontalSliderDetail;
	// Without the block the slider would write its coarser value back: a typed 1.35 gives position
	// 11, which stands for 1.330. Factors above 4 leave the slider at its end while the field
	// keeps the number.
	slider->blockSignals(true);
	slider->setValue(static_cast<int>(std::min<double>(slider->maximum() * (x - 1) / 3, slider->maximum())));
	slider->blockSignals(false);
	discretize();
}


void KorDiscDialog::on_radioButtonVariable_toggled(bool checked) {
	m_ui->groupBoxVariableGridOptions->setEnabled(checked);
	m_ui->checkBoxLeft->setEnabled(checked);
	m_ui->checkBoxRight->setEnabled(checked);
	m_ui->labelEquiElementCount->setEnabled(!checked);
	m_ui->spinBoxEquiElementCount->setEnabled(!checked);
	m_ui->labelEquiElementSize->setEnabled(!checked);
	m_ui->lineEditEquiElementSize->setEnabled(!checked);
	m_ui->comboBoxEquiUnit->setEnabled(!checked);
	discretize();
}


// The right box can be off only if this click has just unchecked the left one, so it is switched
// on to keep one end selected.
void KorDiscDialog::on_checkBoxLeft_clicked() {
	if (!m_ui->checkBoxRight->isChecked())
		m_ui->checkBoxRight->setChecked(true);
	discretize();
}


void KorDiscDialog::on_checkBoxRight_clicked() {
	if (!m_ui->checkBoxLeft->isChecked())
		m_ui->checkBoxLeft->setChecked(true);
	discretize();
}


// Size follows count: 0.6 m in 4 elements gives 0.15 m.
void KorDiscDialog::on_spinBoxEquiElementCount_valueChanged(int count) {
	showEquiElementSize(rangeLength() / std::max(count, 1));
	discretize();
}


// Count follows size, then the size is adjusted so that whole elements fill the range.
void KorDiscDialog::on_lineEditEquiElementSize_editingFinished() {
	if (!m_ui->lineEditEquiElementSize->isValid()) {
		checkInput(true);
		return;
	}
	const double size = m_ui->lineEditEquiElementSize->toParameter("StepSize").value;
	const double length = rangeLength();
	// Written as a negation so that a NaN is caught as well. A length of 0 also ends here, since
	// no positive size is below it.
	if (!(size > 0 && size < length))
		return;
	// Rounds to the nearest count: 0.6 m / 0.17 m is about 3.53 and gives 4. The signal is blocked
	// because the count's slot would run discretize() a second time.
	const int count = std::max(1, static_cast<int>(std::floor(length / size + 0.5)));
	m_ui->spinBoxEquiElementCount->blockSignals(true);
	m_ui->spinBoxEquiElementCount->setValue(count);
	m_ui->spinBoxEquiElementCount->blockSignals(false);
	// Uses the count read back from the box, which may have limited it to 100000; in the example
	// the field changes from 0.17 m to 0.15 m.
	showEquiElementSize(length / m_ui->spinBoxEquiElementCount->value());
	discretize();
}


// The range is copied before the signal, because directly connected slots run inside emit and may
// change m_workingRange through this dialog.
void KorDiscDialog::onDiscretizationApplied() {
	if (!checkInput(false))
		return;
	const KORVINA::Range applied = m_workingRange;
	emit discretizationApplied();
	// Further previews start from the applied grid, where the refined area can span more cells
	// than the first request did. This holds only if the receivers have put the working copies
	// into the project by now; otherwise the indices would not fit its steps.
	m_requestedRange = applied;
}


void KorDiscDialog::on_checkBoxAnalyticalStretchFunction_clicked() {
	discretize();
}
