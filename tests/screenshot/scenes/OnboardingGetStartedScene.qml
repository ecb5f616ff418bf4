// The introduction at page 5.
OnboardingScene {
    page: 5
}
