#include "KorWelcomeScreen.h"

KorWelcomeScreen::KorWelcomeScreen(QWidget * parent) :
	QWidget(parent)
{
}


void KorWelcomeScreen::updateWelcomePage() {
}
