// The introduction at page 0.
OnboardingScene {
    page: 0
}
