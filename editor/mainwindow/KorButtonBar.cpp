/*
 * Builds a vertical bar of tool buttons and keeps the three view buttons exclusive. The
 * constructor only creates and places most buttons; what they do comes from a default action,
 * which they do not have yet when it ends. The language button is complete here and opens a menu
 * that starts empty. A change of view is recorded first, then the other views' actions are
 * unchecked, and last the signal is sent, so receivers find the bar up to date.
 */
#include "KorButtonBar.h"

#include <QAction>
#include <QMenu>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton * createButton(QWidget * parent) {
	QToolButton * button = new QToolButton(parent);
	button->setIconSize(QSize(32, 32));
	button->setAutoRaise(true);
	return button;
}

void addGap(QVBoxLayout * layout, int height) {
	// the gaps give way first on a low screen, so that every button stays reachable
	layout->addItem(new QSpacerItem(20, height, QSizePolicy::Preferred, QSizePolicy::Preferred));
}

void uncheckDefaultAction(QToolButton * button) {
	// A button may still be without an action, so the view can be set before the actions are
	// assigned.
	if (button->defaultAction() != nullptr)
		button->defaultAction()->setChecked(false);
}

} // namespace


KorButtonBar::KorButtonBar(QWidget * parent) :
	QWidget(parent)
{
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setMargin(4);

	m_toolButtonAbout = createButton(this);
	m_toolButtonNew = createButton(this);
	m_toolButtonSave = createButton(this);
	m_toolButtonOpen = createButton(this);
	m_toolButtonProjectInformation = createButton(this);
	m_toolButtonConstruction = createButton(this);
	m_toolButtonSimulation = createButton(this);
	m_toolButtonPostProcessing = createButton(this);
	m_toolButtonUndo = createButton(this);
	m_toolButtonRedo = createButton(this);
	m_toolButtonSwitchLanguage = createButton(this);
	m_toolButtonQuit = createButton(this);

	layout->addWidget(m_toolButtonAbout);
	layout->addWidget(m_toolButtonNew);
	layout->addWidget(m_toolButtonOpen);
	layout->addWidget(m_toolButtonSave);
	addGap(layout, 20);
	layout->addWidget(m_toolButtonUndo);
	layout->addWidget(m_toolButtonRedo);
	addGap(layout, 20);
	layout->addWidget(m_toolButtonProjectInformation);
	addGap(layout, 40);
	layout->addWidget(m_toolButtonConstruction);
	layout->addWidget(m_toolButtonSimulation);
	addGap(layout, 60);
	layout->addWidget(m_toolButtonPostProcessing);
	// Takes up the spare height, which keeps the language and quit buttons at the lower end.
	layout->addStretch(1);
	layout->addWidget(m_toolButtonSwitchLanguage);
	layout->addWidget(m_toolButtonQuit);

	m_toolButtonSwitchLanguage->setIcon(QIcon(":/gfx/actions/32x32/switch_language_32x32.png"));
	m_toolButtonSwitchLanguage->setToolTip(tr("Change currently used language."));
	connect(m_toolButtonSwitchLanguage, &QToolButton::clicked, this, &KorButtonBar::onToolButtonSwitchLanguageClicked);

	m_languageMenu = new QMenu(this);
	// Set directly, so no signal is sent for the initial view.
	m_currentView = 1;
}


void KorButtonBar::setCurrentView(int view) {
	m_currentView = view;
	// Only the other two views are unchecked; the action of the chosen one is not checked here. An
	// unknown number changes no button but is still stored and sent.
	switch (view) {
		case 0:
			uncheckDefaultAction(m_toolButtonConstruction);
			uncheckDefaultAction(m_toolButtonSimulation);
			break;
		case 1:
			uncheckDefaultAction(m_toolButtonProjectInformation);
			uncheckDefaultAction(m_toolButtonSimulation);
			break;
		case 2:
			uncheckDefaultAction(m_toolButtonConstruction);
			uncheckDefaultAction(m_toolButtonProjectInformation);
			break;
		default:
			break;
	}
	emit currentViewChanged(view);
}


void KorButtonBar::onToolButtonSwitchLanguageClicked() {
	// pos() is relative to the bar, so the bar has to do the mapping, not the button.
	m_languageMenu->popup(mapToGlobal(m_toolButtonSwitchLanguage->pos()));
}
