// The introduction at page 1.
OnboardingScene {
    page: 1
}
