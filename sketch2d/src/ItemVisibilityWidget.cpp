/*
 * Offers six three-state check boxes and translates between them and an ObjectVisibilities value.
 * A change of a box runs onValueChanged(), which reads the six boxes again and emits the complete
 * set, so receivers need no state of their own. The boxes are the sole storage of the state here.
 */
#include <PLANO/ItemVisibilityWidget.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace PLANO {

namespace {

// The codes are 0 for checked, 1 for partially checked and 2 for unchecked, so they differ from
// the numeric values of Qt::CheckState and must not be cast.
int stateOf(const QCheckBox * box) {
	switch (box->checkState()) {
		case Qt::Checked:			return 0;
		case Qt::PartiallyChecked:	return 1;
		default:					return 2;
	}
}


// Inverse of stateOf(); a value other than 0 or 1 unchecks the box.
void setStateOf(QCheckBox * box, int state) {
	box->setCheckState(state == 0 ? Qt::Checked : (state == 1 ? Qt::PartiallyChecked : Qt::Unchecked));
}

} // namespace


ItemVisibilityWidget::ItemVisibilityWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Form)
{
	// Registered under both spellings, since Qt looks up argument types of queued connections by
	// name.
	qRegisterMetaType<PLANO::ObjectVisibilities>("ObjectVisibilities");
	qRegisterMetaType<PLANO::ObjectVisibilities>("PLANO::ObjectVisibilities");
	setObjectName("PLANO__ItemVisibilityWidget");
	setWindowTitle(tr("Form"));
	resize(420, 70);
	m_ui->verticalLayout = new QVBoxLayout(this);
	m_ui->verticalLayout->setObjectName("verticalLayout");
	m_ui->groupBoxVisibility = new QGroupBox(tr("Visibility"), this);
	m_ui->groupBoxVisibility->setObjectName("groupBoxVisibility");
	m_ui->verticalLayout->addWidget(m_ui->groupBoxVisibility);
	m_ui->verticalLayout_2 = new QVBoxLayout(m_ui->groupBoxVisibility);
	m_ui->verticalLayout_2->setObjectName("verticalLayout_2");

	// The call order of this lambda gives the order of the boxes on screen.
	auto makeBox = [this](const char * objectName, const char * text) {
		QCheckBox * box = new QCheckBox(tr(text), m_ui->groupBoxVisibility);
		box->setObjectName(objectName);
		box->setTristate(true);
		// Set before connecting: onValueChanged() reads all six boxes, and the pointers of those
		// created later are not assigned yet.
		box->setCheckState(Qt::Checked);
		m_ui->verticalLayout_2->addWidget(box);
		connect(box, &QCheckBox::stateChanged, this, &ItemVisibilityWidget::onValueChanged);
		return box;
	};
	m_ui->checkBoxMaterials = makeBox("checkBoxMaterials", "Materials");
	m_ui->checkBoxContact = makeBox("checkBoxContact", "Contact conditions");
	m_ui->checkBoxOutputs = makeBox("checkBoxOutputs", "Outputs");
	m_ui->checkBoxInterfaces = makeBox("checkBoxInterfaces", "Interfaces");
	m_ui->checkBoxSources = makeBox("checkBoxSources", "Field conditions");
	m_ui->checkBoxInitials = makeBox("checkBoxInitials", "Initial conditions");
}


ItemVisibilityWidget::~ItemVisibilityWidget() {
	// The widgets are owned by their Qt parents; this frees the structure that points to them.
	delete m_ui;
}


ObjectVisibilities ItemVisibilityWidget::visibilities() const {
	ObjectVisibilities v;
	v.m_materials = stateOf(m_ui->checkBoxMaterials);
	v.m_interfaces = stateOf(m_ui->checkBoxInterfaces);
	v.m_contactConditions = stateOf(m_ui->checkBoxContact);
	v.m_initialConditions = stateOf(m_ui->checkBoxInitials);
	v.m_fieldConditions = stateOf(m_ui->checkBoxSources);
	v.m_outputs = stateOf(m_ui->checkBoxOutputs);
	return v;
}


// Boxes whose state really changes emit valueChanged() one by one. Going from all 0 to all 2 sends
// six signals, the first with just the materials changed.
void ItemVisibilityWidget::setVisibilities(const ObjectVisibilities & visibilities) {
	setStateOf(m_ui->checkBoxMaterials, visibilities.m_materials);
	setStateOf(m_ui->checkBoxInterfaces, visibilities.m_interfaces);
	setStateOf(m_ui->checkBoxContact, visibilities.m_contactConditions);
	setStateOf(m_ui->checkBoxInitials, visibilities.m_initialConditions);
	setStateOf(m_ui->checkBoxSources, visibilities.m_fieldConditions);
	setStateOf(m_ui->checkBoxOutputs, visibilities.m_outputs);
}


void ItemVisibilityWidget::onValueChanged() {
	emit valueChanged(visibilities());
}

} // namespace PLANO
