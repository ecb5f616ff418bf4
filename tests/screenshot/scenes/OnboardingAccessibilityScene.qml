// The introduction at page 2.
OnboardingScene {
    page: 2
}
