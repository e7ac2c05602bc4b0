#include <KORVINA_MODEL/ModelImpl.h>

#include <ODEKIT/TimingSlots.h>

namespace KORVINA_MODEL {

void ModelImpl::setupOutputs(bool /*restart*/) {
	// result files come with the output set-up
}


void ModelImpl::writeOutputs(double t, const double * y) {
	{
		ODEKIT::TimingGuard evaluation(0);
		setTime(t);
		setY(y);
		ydot(nullptr);
	}
	ODEKIT::TimingGuard outputs(19);
	m_feedback.writeFeedback(t, false);
	// result files come with the output set-up
}


void ModelImpl::integrateOutputs(double /*t*/) {
	// time integration of the outputs comes with the output files
}

} // namespace KORVINA_MODEL
